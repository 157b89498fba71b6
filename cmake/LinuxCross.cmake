# What the cross builds for Linux on other processors share (linux-arm64.cmake, linux-armhf.cmake,
# linux-i386.cmake set the target and include this file): Debian's cross compiler for the target,
# a root of Debian's own packages for it (scripts/cross-sysroot.sh, cached outside the build tree;
# nothing of the target's is installed on the host). The top CMakeLists.txt adds the host's Qt tools
# (cmake/HostQt.cmake) and qemu-user, which runs the target's programs in that root
# (cmake/QemuUser.cmake), so that ctest runs the tests here as it would on the target.
#   TELESCOPE_SYSROOT (environment)  a root to use instead of the one the script unpacks
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TELESCOPE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TELESCOPE_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TELESCOPE_MULTIARCH})

# The root comes from scripts/cross-sysroot.sh at every configure (quick once it is unpacked), so
# that a changed package list or script takes effect in an existing build. The toolchain file is
# read again for every check CMake compiles: the root is found once, then passed on to the checks
# through the environment, which is also where one can name a root of one's own.
set(TELESCOPE_SYSROOT $ENV{TELESCOPE_SYSROOT})
if(NOT TELESCOPE_SYSROOT)
    execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/cross-sysroot.sh ${TELESCOPE_DEBIAN_ARCH}
                    OUTPUT_VARIABLE sysroot_output OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ".*\n" "" TELESCOPE_SYSROOT "${sysroot_output}")
endif()
if(NOT EXISTS ${TELESCOPE_SYSROOT}/usr/lib/${TELESCOPE_MULTIARCH})
    message(FATAL_ERROR "No ${TELESCOPE_DEBIAN_ARCH} root at \"${TELESCOPE_SYSROOT}\" (scripts/cross-sysroot.sh ${TELESCOPE_DEBIAN_ARCH} makes one).")
endif()
set(ENV{TELESCOPE_SYSROOT} ${TELESCOPE_SYSROOT})
set(CMAKE_SYSROOT ${TELESCOPE_SYSROOT})

# Headers, libraries and CMake packages from the root; programs (moc, uic, rcc) from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(TELESCOPE_QEMU_NAME ${TELESCOPE_QEMU_NAME} CACHE STRING "qemu-user's program for ${TELESCOPE_DEBIAN_ARCH}")
