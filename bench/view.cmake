# Benchmarks of the HTML view (need the ui layer).
add_executable(view_bench ${CMAKE_CURRENT_LIST_DIR}/ResourceViewBench.cpp)
target_link_libraries(view_bench PRIVATE orrindel_ui benchmark::benchmark)
set_target_properties(view_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
