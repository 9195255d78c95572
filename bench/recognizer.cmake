# Benchmarks of this unit group.
# Reference recognition throughput (see the source for ORRINDEL_BENCH_MODULES).
orrindel_add_bench(recognizer_bench
  ${CMAKE_CURRENT_LIST_DIR}/VerseLinkRegexBench.cpp
  ${PROJECT_SOURCE_DIR}/tests/modules/VerseLinkRegexFixtureTest.cpp
)
target_include_directories(recognizer_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
