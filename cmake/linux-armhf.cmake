# Cross-building for Debian's armhf with Debian's cross compiler; cmake/LinuxCross.cmake says how.
set(TELESCOPE_DEBIAN_ARCH armhf)
set(TELESCOPE_CROSS_TRIPLE arm-linux-gnueabihf)
# Debian's folder of the target's libraries (its multiarch name).
set(TELESCOPE_MULTIARCH arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TELESCOPE_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCross.cmake)
# GCC notes at every std::vector of a large element type that GCC 7.1 changed how such an iterator
# is passed on 32-bit ARM: a fact about mixing objects of GCC 6 and older, which nothing here does.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
