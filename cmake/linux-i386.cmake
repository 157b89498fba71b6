# Cross-building for Debian's i386 with Debian's cross compiler; cmake/LinuxCross.cmake says how.
set(TELESCOPE_DEBIAN_ARCH i386)
set(TELESCOPE_CROSS_TRIPLE i686-linux-gnu)
# Debian's folder of the target's libraries (its multiarch name).
set(TELESCOPE_MULTIARCH i386-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TELESCOPE_QEMU_NAME qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# An x86-64 machine runs 32-bit x86 programs itself, on its own x87: they start natively, with
# the root's libraries (cmake/QemuUser.cmake), rather than under qemu-i386.
set(TELESCOPE_RUNS_NATIVELY ON)
