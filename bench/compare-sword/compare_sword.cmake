# compare_sword: our Bible searches timed beside the SWORD library's (plain and CLucene-indexed) on
# SWORD's KJV, in one process; see compare-sword/README.md. Needs the SWORD library (libsword-dev);
# without it the program is skipped and the rest configures as before. Not a test: never in ctest.
pkg_check_modules(ORRINDEL_COMPARE_SWORD QUIET IMPORTED_TARGET sword)
if(NOT ORRINDEL_COMPARE_SWORD_FOUND)
  message(STATUS "compare_sword skipped: the SWORD library (pkg-config sword) was not found")
  return()
endif()

orrindel_add_bench(compare_sword ${CMAKE_CURRENT_LIST_DIR}/CompareSword.cpp)
target_link_libraries(compare_sword PRIVATE PkgConfig::ORRINDEL_COMPARE_SWORD)
target_compile_definitions(compare_sword PRIVATE
  ORRINDEL_DEFAULT_KJV="${PROJECT_BINARY_DIR}/bin/Modules/KJV.qv5bible"
  # The private copy of SWORD's KJV and its index, kept between runs (outside bench/, whose files
  # scripts/bench runs).
  ORRINDEL_DEFAULT_SWORD_COPY="${PROJECT_BINARY_DIR}/compare-sword-kjv")
