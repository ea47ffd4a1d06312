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

# What the fuzz build preset builds.
add_custom_target(quorvel_fuzzers)

quorvel_fuzz_target(quorvel_fuzz_settings SettingsFuzzer.cpp quorvel_game quorvel_headless)
