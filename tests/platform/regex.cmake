orrindel_add_test(platform_regex_tests LABEL core SOURCES RegexTest.cpp)
