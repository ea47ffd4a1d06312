# The browser build (Emscripten): the core with its tests under Node, and the
# page with its JavaScript library, fonts, pictures and wave files in
# ${CMAKE_BINARY_DIR}/web. Included by the top CMakeLists.txt instead of the
# desktop targets, so nothing here looks for Qt, SDL or an installed GoogleTest.

set(QUORVEL_WEB_OUT ${CMAKE_BINARY_DIR}/web)
set(QUORVEL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest sources to build for WebAssembly (Debian's libgtest-dev ships them)")
set(QUORVEL_FONT_DIR_SANS /usr/share/fonts/truetype/liberation2 CACHE PATH "Liberation Sans fonts")
set(QUORVEL_FONT_DIR_COMIC /usr/share/fonts/opentype/comic-neue CACHE PATH "Comic Neue fonts")

# Programs run under Node through the emulator; the generated loader fails
# under Node 20 unless its experimental fetch is off (see CMakePresets.json).
set(QUORVEL_NODE ${CMAKE_CROSSCOMPILING_EMULATOR})

include(core/sources.cmake)

# --- The core, as on the desktop. -------------------------------------------
add_library(quorvel_core STATIC ${CORE_SOURCES})
target_include_directories(quorvel_core PUBLIC ${CMAKE_SOURCE_DIR})

# Link options of a program that runs under Node: the host's files through
# NODERAWFS, the exit status passed on, memory that may grow.
set(QUORVEL_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=node)

# --- Wave files: the same generator, run under Node. -------------------------
add_executable(make-sounds tools/make-sounds.cpp)
target_link_options(make-sounds PRIVATE ${QUORVEL_NODE_LINK_OPTIONS})
set(QUORVEL_WAVES lifeis snapto select unselect move missbase solved sweep next)
set(QUORVEL_WAVE_FILES)
foreach(w ${QUORVEL_WAVES})
  list(APPEND QUORVEL_WAVE_FILES ${QUORVEL_WEB_OUT}/waves/${w}.wav)
endforeach()
add_custom_command(OUTPUT ${QUORVEL_WAVE_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_WEB_OUT}/waves
  COMMAND ${QUORVEL_NODE} $<TARGET_FILE:make-sounds> ${QUORVEL_WEB_OUT}/waves
  DEPENDS make-sounds
  COMMENT "Generating the wave files for the page")
add_custom_target(quorvel_web_sounds ALL DEPENDS ${QUORVEL_WAVE_FILES})

include(${CMAKE_SOURCE_DIR}/cmake/web-page.cmake)

# --- Tests under Node. --------------------------------------------------------
enable_testing()
include(${CMAKE_SOURCE_DIR}/cmake/web-tests.cmake)
