# Included by the `fuzz` preset right after the project() call
# (CMAKE_PROJECT_INCLUDE), so the ordinary build knows nothing of it: every
# target is built with the fuzzer's coverage, and the fuzz targets are added
# once the whole project is defined.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang's libFuzzer (configure with the fuzz preset)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${CMAKE_SOURCE_DIR}/fuzz/Targets.cmake)
