# Benchmarks of the Bible search engine over the default library's KJV (or the file named by
# ORRINDEL_KJV); without the module the program measures nothing.
orrindel_add_bench(bible_search_bench ${CMAKE_CURRENT_LIST_DIR}/BibleSearchBench.cpp)
target_compile_definitions(bible_search_bench PRIVATE
  ORRINDEL_DEFAULT_KJV="${PROJECT_BINARY_DIR}/bin/Modules/KJV.qv5bible")
