# libFuzzer targets (clang only; included by FuzzBuild.cmake once the whole
# project is defined). Each one runs as
#   build/fuzz/fuzz/NAME -max_total_time=60 fuzz/corpus/SUBJECT
# and `make fuzz` runs them all for a bounded time (fuzz/run.sh).
function(quorvel_fuzz_target name source)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(quorvel_fuzzers ${name})
endfunction()

# The canvas's pixel loops compare coordinates for every pixel: traced, those
# comparisons take half of a fuzzer's time and steer it nowhere (the loops'
# branches are still covered as edges).
set(QUORVEL_CANVAS_SOURCE ${CMAKE_SOURCE_DIR}/platform/Canvas.cpp)
if(EXISTS ${QUORVEL_CANVAS_SOURCE})
  set_source_files_properties(${QUORVEL_CANVAS_SOURCE} DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
else()
  message(WARNING "fuzz/Targets.cmake: ${QUORVEL_CANVAS_SOURCE} has moved; the fuzzers trace its pixel loops")
endif()

# What the fuzz build preset builds.
add_custom_target(quorvel_fuzzers)

quorvel_fuzz_target(quorvel_fuzz_settings SettingsFuzzer.cpp quorvel_game quorvel_headless)
quorvel_fuzz_target(quorvel_fuzz_records RecordsFuzzer.cpp quorvel_core)
# Cues are played from the wave files the build makes, so that they succeed.
quorvel_fuzz_target(quorvel_fuzz_actions ActionFuzzer.cpp quorvel_game quorvel_headless)
target_compile_definitions(quorvel_fuzz_actions PRIVATE QUORVEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(quorvel_fuzz_actions quorvel_sounds)
