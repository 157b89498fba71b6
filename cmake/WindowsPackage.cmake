# The Windows packages, built with the program (target windows-packages, part of the default build):
#   telescope-calc-<version>-win64.msi  a Windows Installer package, made by wixl from
#                                       data/windows/telescope-calc.wxs
#   telescope-calc-<version>-win64.zip  the program alone, to run from any folder
# Both hold telescope-calc.exe stripped of its symbols.
find_program(WIXL_EXECUTABLE wixl REQUIRED NO_CMAKE_FIND_ROOT_PATH DOC "wixl, from msitools")
find_program(MSIBUILD_EXECUTABLE msibuild REQUIRED NO_CMAKE_FIND_ROOT_PATH DOC "msibuild, from msitools")

# wixl writes ASCII text only. The database gets the Cyrillic code page afterwards (a table of one
# row: the code page), then the Start-menu entry its Russian title.
set(msi_codepage ${CMAKE_BINARY_DIR}/msi/_ForceCodepage.idt)
file(WRITE ${msi_codepage} "\r\n\r\n1251\t_ForceCodepage\r\n")
set(msi_shortcut_title "UPDATE `Shortcut` SET `Name` = '${TELESCOPE_TITLE}' WHERE `Shortcut` = 'ProgramShortcut'")

set(TELESCOPE_WEB_ADDRESS_SLASH "${TELESCOPE_WEB_ADDRESS}/")
set(windows_dist ${CMAKE_BINARY_DIR}/windows)
set(windows_exe ${windows_dist}/telescope-calc.exe)
set(windows_msi ${windows_dist}/telescope-calc-${PROJECT_VERSION}-win64.msi)
set(windows_zip ${windows_dist}/telescope-calc-${PROJECT_VERSION}-win64.zip)
set(windows_wxs ${PROJECT_SOURCE_DIR}/data/windows/telescope-calc.wxs)
set(windows_ico ${PROJECT_SOURCE_DIR}/data/windows/telescope-calc.ico)

add_custom_command(OUTPUT ${windows_exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_dist}
    COMMAND ${CMAKE_STRIP} --strip-all -o ${windows_exe} $<TARGET_FILE:telescope-calc>
    DEPENDS telescope-calc
    COMMENT "Stripping telescope-calc.exe" VERBATIM)

# Builds the Windows Installer package of the stripped program as `output`, under `version`.
function(telescope_windows_msi output version)
    # wixl takes no absolute paths to the files it packs.
    file(RELATIVE_PATH exe_path ${windows_dist} ${windows_exe})
    file(RELATIVE_PATH ico_path ${windows_dist} ${windows_ico})
    add_custom_command(OUTPUT ${output}
        COMMAND ${WIXL_EXECUTABLE} --arch x64 -o ${output}
                -D "ProductName=${TELESCOPE_PRODUCT_NAME}"
                -D "Version=${version}"
                -D "Publisher=${TELESCOPE_PUBLISHER}"
                -D "Description=${PROJECT_DESCRIPTION}."
                -D "Licence=${TELESCOPE_LICENCE}"
                -D "WebAddress=${TELESCOPE_WEB_ADDRESS_SLASH}"
                -D "ProgramFile=${exe_path}"
                -D "IconFile=${ico_path}"
                ${windows_wxs}
        COMMAND ${MSIBUILD_EXECUTABLE} ${output} -i ${msi_codepage}
        COMMAND ${MSIBUILD_EXECUTABLE} ${output} -q ${msi_shortcut_title}
        WORKING_DIRECTORY ${windows_dist}
        DEPENDS ${windows_exe} ${windows_wxs} ${windows_ico}
        COMMENT "Building the Windows Installer package ${version}" VERBATIM)
endfunction()

telescope_windows_msi(${windows_msi} ${PROJECT_VERSION})

add_custom_command(OUTPUT ${windows_zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${windows_zip} --format=zip telescope-calc.exe
    WORKING_DIRECTORY ${windows_dist}
    DEPENDS ${windows_exe}
    COMMENT "Building the portable zip" VERBATIM)

add_custom_target(windows-packages ALL DEPENDS ${windows_msi} ${windows_zip})
