# Benchmarks of the HTML view (need the ui layer).
orrindel_add_bench(view_bench ${CMAKE_CURRENT_LIST_DIR}/ResourceViewBench.cpp)
target_link_libraries(view_bench PRIVATE orrindel_ui)
