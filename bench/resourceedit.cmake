# Book and commentary modules: word searches over a full-size commentary (and over the default
# library's commentary when there is one) and saving one entry of a large user book.
orrindel_add_bench(resource_edit_bench ${CMAKE_CURRENT_LIST_DIR}/ResourceEditBench.cpp)
