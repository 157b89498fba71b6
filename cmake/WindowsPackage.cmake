# The Windows packages, built with the program (target windows-packages, part of the default build):
#   telescope-calc-<version>-win64.msi  a Windows Installer package, made by wixl from
#                                       data/windows/telescope-calc.wxs
#   telescope-calc-<version>-win64.zip  the program alone, to run from any folder
# Both hold telescope-calc.exe stripped of its symbols.
find_program(WIXL_EXECUTABLE wixl REQUIRED NO_CMAKE_FIND_ROOT_PATH DOC "wixl, from msitools")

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
    COMMENT "Stripping telescope-calc.exe")

# Builds the Windows Installer package of the stripped program as `output`, under `version`.
function(telescope_windows_msi output version)
    add_custom_command(OUTPUT ${output}
        COMMAND ${WIXL_EXECUTABLE} --arch x64 -o ${output}
                -D "ProductName=${TELESCOPE_PRODUCT_NAME}"
                -D "ShortcutName=Расчет параметров телескопа"
                -D "Version=${version}"
                -D "Publisher=${TELESCOPE_PUBLISHER}"
                -D "Description=${PROJECT_DESCRIPTION}."
                -D "Licence=${TELESCOPE_LICENCE}"
                -D "WebAddress=${TELESCOPE_WEB_ADDRESS_SLASH}"
                -D "ProgramFile=${windows_exe}"
                -D "IconFile=${windows_ico}"
                ${windows_wxs}
        DEPENDS ${windows_exe} ${windows_wxs} ${windows_ico}
        COMMENT "Building the Windows Installer package ${version}")
endfunction()

telescope_windows_msi(${windows_msi} ${PROJECT_VERSION})

add_custom_command(OUTPUT ${windows_zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${windows_zip} --format=zip telescope-calc.exe
    WORKING_DIRECTORY ${windows_dist}
    DEPENDS ${windows_exe}
    COMMENT "Building the portable zip")

add_custom_target(windows-packages ALL DEPENDS ${windows_msi} ${windows_zip})
