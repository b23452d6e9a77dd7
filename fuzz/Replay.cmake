# Every fuzz target's checks run once over its inputs, as part of the normal build's tests: a
# fuzzing run is minutes of clang, libFuzzer and the sanitizers (../fuzz.sh), the replay is
# seconds of the same checks on the same inputs, so a fault a fuzzer once found stays found.
#
# The inputs of TARGET are the seeds make_seeds writes at build time (the starting corpus of
# ./fuzz.sh) and the files kept in fuzz/regressions/TARGET/. Each target's entry point is built
# with a small main (fuzz/replay_main.cpp) in place of libFuzzer's. Included by tests/ with
# SHP_ROOT set.
include(${SHP_ROOT}/fuzz/FuzzTargets.cmake)

add_executable(make_seeds ${SHP_ROOT}/fuzz/make_seeds.cpp)
target_link_libraries(make_seeds PRIVATE test_support sample_data)
set_target_properties(make_seeds PROPERTIES AUTOMOC OFF)

set(SHP_FUZZ_SEEDS ${CMAKE_CURRENT_BINARY_DIR}/fuzz-seeds)
add_custom_command(
  OUTPUT ${SHP_FUZZ_SEEDS}/made
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SHP_FUZZ_SEEDS}
  COMMAND make_seeds ${SHP_FUZZ_SEEDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${SHP_FUZZ_SEEDS}/made
  DEPENDS make_seeds
  COMMENT "Writing the fuzz targets' seeds")
add_custom_target(fuzz-seeds ALL DEPENDS ${SHP_FUZZ_SEEDS}/made)

foreach(target IN LISTS SHP_FUZZ_TARGETS)
  add_executable(${target}_replay ${SHP_ROOT}/fuzz/${target}.cpp ${SHP_ROOT}/fuzz/replay_main.cpp)
  target_link_libraries(${target}_replay PRIVATE test_support)
  set_target_properties(${target}_replay PROPERTIES AUTOMOC OFF)
  add_dependencies(${target}_replay fuzz-seeds)
  add_test(NAME FuzzReplay.${target}
    COMMAND ${target}_replay ${SHP_FUZZ_SEEDS}/${target} ${SHP_ROOT}/fuzz/regressions/${target})
endforeach()
