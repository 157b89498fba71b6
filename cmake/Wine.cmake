# Running the cross-built Windows programs here: every test program starts under Wine, in a Wine
# prefix of this build's own, so that ctest runs them as it runs the Linux ones.
find_program(WINE_EXECUTABLE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED
             NO_CMAKE_FIND_ROOT_PATH DOC "Wine, to run the Windows programs of the build")
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
