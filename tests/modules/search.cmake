# Tests of the Bible search engine and the expression evaluator. The real-text checks read the
# default library's KJV (or the file named by ORRINDEL_KJV) and skip when it is absent.
orrindel_add_test(modules_search_tests LABEL core SOURCES
  ExpressionSearchTest.cpp
  BibleSearchTest.cpp
  ProximitySearchTest.cpp
  KJVSearchTest.cpp
)
target_compile_definitions(modules_search_tests PRIVATE
  ORRINDEL_DEFAULT_KJV="${PROJECT_BINARY_DIR}/bin/Modules/KJV.qv5bible")
