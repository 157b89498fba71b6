# The host's Qt (Debian's qt6-base-dev) that a cross build of Qt or against Qt takes its tools from
# (moc, uic, rcc). Debian keeps Qt's CMake package files in the multi-arch library folder, which
# Qt does not guess by itself. Read two ways, both setting the same cache entries:
#   include(cmake/HostQt.cmake)                  from a project's CMakeLists, before find_package(Qt6)
#   cmake -C cmake/HostQt.cmake -S ... -B ...    for a project of someone else's (Qt itself)
if(NOT QT_HOST_PATH_CMAKE_DIR)
    execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
                    OUTPUT_VARIABLE host_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(host_qt_cmake_dir /usr/lib/${host_multiarch}/cmake)
    if(NOT EXISTS ${host_qt_cmake_dir}/Qt6/Qt6Config.cmake)
        message(FATAL_ERROR "The host's Qt 6 is missing from ${host_qt_cmake_dir}: run scripts/install-deps.sh.")
    endif()
    set(QT_HOST_PATH_CMAKE_DIR ${host_qt_cmake_dir} CACHE PATH "CMake package folder of the host's Qt")
endif()
set(QT_HOST_PATH /usr CACHE PATH "Prefix of the host's Qt, whose tools a cross build runs")
