# Searches of book and commentary modules over a commentary built by the program.
orrindel_add_bench(resource_edit_bench ${CMAKE_CURRENT_LIST_DIR}/ResourceEditBench.cpp)
