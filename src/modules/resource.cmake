# Sources of this unit group (added to orrindel_core / orrindel_ui).
# Book and commentary modules: file format, reader, writer, module builder, verse-link lists, the
# reference-parser seam of the builder and the build progress interface and window.
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ResourceModuleFormat.h
  ${CMAKE_CURRENT_LIST_DIR}/QV5ResourceModules.h ${CMAKE_CURRENT_LIST_DIR}/QV5ResourceModules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceModuleWriter.h ${CMAKE_CURRENT_LIST_DIR}/ResourceModuleWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleBuildProcs.h ${CMAKE_CURRENT_LIST_DIR}/ModuleBuildProcs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleReferenceParser.h ${CMAKE_CURRENT_LIST_DIR}/ModuleReferenceParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerseLinkLists.h ${CMAKE_CURRENT_LIST_DIR}/VerseLinkLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildProgress.h ${CMAKE_CURRENT_LIST_DIR}/BuildProgress.cpp
)

if(ORRINDEL_UI)
  target_sources(orrindel_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BuildProgressForm.h ${CMAKE_CURRENT_LIST_DIR}/BuildProgressForm.cpp
  )
endif()
