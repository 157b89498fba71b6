# Running the cross-built Windows programs here: every test program starts under Wine, in a Wine
# prefix of this build's own, so that ctest runs them as it runs the Linux ones.
find_program(WINE_EXECUTABLE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED
             NO_CMAKE_FIND_ROOT_PATH DOC "Wine, to run the Windows programs of the build")
find_program(WINESERVER_EXECUTABLE NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED
             NO_CMAKE_FIND_ROOT_PATH DOC "Wine's server, to wait for a new Wine prefix")
# Wine's own fonts (Debian's fonts-wine): Tahoma, the window font, is among them.
find_path(WINE_FONTS_DIR tahoma.ttf PATHS /usr/share/wine/fonts REQUIRED NO_CMAKE_FIND_ROOT_PATH
          DOC "Wine's TrueType fonts")
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
foreach(script IN ITEMS wine-run wine-prefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${script}.sh.in ${CMAKE_BINARY_DIR}/${script} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_RUN})
