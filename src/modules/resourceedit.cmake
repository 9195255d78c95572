# Sources of this unit group (added to orrindel_core).
# Searches of book and commentary modules over their word index, and the editing of user modules.
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QVResourceSearch.h ${CMAKE_CURRENT_LIST_DIR}/QVResourceSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceModuleEditing.cpp
)
