# Cross-building for Debian's arm64 with Debian's cross compiler; cmake/LinuxCross.cmake says how.
set(TELESCOPE_DEBIAN_ARCH arm64)
set(TELESCOPE_CROSS_TRIPLE aarch64-linux-gnu)
# Debian's folder of the target's libraries (its multiarch name).
set(TELESCOPE_MULTIARCH aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TELESCOPE_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
