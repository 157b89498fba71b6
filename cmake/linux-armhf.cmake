# Cross-building for Debian's armhf with Debian's cross compiler; cmake/LinuxCross.cmake says how.
set(TELESCOPE_DEBIAN_ARCH armhf)
set(TELESCOPE_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TELESCOPE_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
