# Running the programs of a cross build for Linux on another processor here: every test program
# starts under qemu-user in the target's root (cmake/LinuxCross.cmake), so that ctest runs them as it
# runs the native ones. No binfmt registration is assumed, so a test that starts a program of the
# build itself finds this same wrapper in TELESCOPE_TEST_EMULATOR (tests/support/ChildProcess.h).
# 32-bit x86 programs need no emulator on x86-64 (TELESCOPE_RUNS_NATIVELY): the wrapper starts
# them with the root's libraries, through the 32-bit loader that Debian's libc6-i386 installs.
set(TELESCOPE_TARGET_RUN ${CMAKE_BINARY_DIR}/run-on-target)
if(TELESCOPE_RUNS_NATIVELY)
    find_file(TELESCOPE_TARGET_LOADER ld-linux.so.2 PATHS /lib /lib32 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
              REQUIRED DOC "The host's loader of 32-bit x86 programs (Debian's libc6-i386)")
    get_filename_component(loader_real ${TELESCOPE_TARGET_LOADER} REALPATH)
    get_filename_component(TELESCOPE_HOST_LOADER_LIBS ${loader_real} DIRECTORY)
    set(run_template run-natively.sh.in)
else()
    find_program(TELESCOPE_QEMU ${TELESCOPE_QEMU_NAME} REQUIRED NO_CMAKE_FIND_ROOT_PATH
                 DOC "qemu-user for ${TELESCOPE_DEBIAN_ARCH} (Debian's qemu-user)")
    # Qt's QProcess under qemu-user: tests/support/QemuCloneFix.cpp says why the wrapper preloads it.
    add_library(qemu-clone-fix SHARED ${PROJECT_SOURCE_DIR}/tests/support/QemuCloneFix.cpp)
    set_target_properties(qemu-clone-fix PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                                    OUTPUT_NAME qemu-clone-fix PREFIX lib SUFFIX .so)
    set(TELESCOPE_QEMU_PRELOAD ${CMAKE_BINARY_DIR}/libqemu-clone-fix.so)
    set(run_template run-on-target.sh.in)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/${run_template} ${TELESCOPE_TARGET_RUN} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TELESCOPE_TARGET_RUN})
