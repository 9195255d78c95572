# Benchmarks of the Bible reader.
orrindel_add_bench(bible_bench ${CMAKE_CURRENT_LIST_DIR}/BibleBench.cpp)
