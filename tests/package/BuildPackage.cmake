# Builds the Debian package from the build tree into OUT, afresh, so that the checks never look at a
# package left over from an older build.
# Usage: cmake -DCPACK=<cpack> -DCONFIG=<build>/CPackConfig.cmake -DOUT=<dir> -P BuildPackage.cmake
foreach(var CPACK CONFIG OUT)
    if(NOT ${var})
        message(FATAL_ERROR "BuildPackage.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${OUT}" --config "${CONFIG}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${result}):\n${output}")
endif()
file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${OUT}, found ${count}: ${packages}")
endif()
message(STATUS "built ${packages}")
