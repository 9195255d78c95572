# Sources of this unit group (added to orrindel_core / orrindel_ui).
# Settings records and their persistence, retried file operations, the clipboard's HTML format and
# the touch scale-up.
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QVProperties.h ${CMAKE_CURRENT_LIST_DIR}/QVProperties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QVPropertiesKeys.h ${CMAKE_CURRENT_LIST_DIR}/QVPropertiesStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TryFileAccessRoutines.h ${CMAKE_CURRENT_LIST_DIR}/TryFileAccessRoutines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HtmlClipboardFormat.h ${CMAKE_CURRENT_LIST_DIR}/HtmlClipboardFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomScale.h ${CMAKE_CURRENT_LIST_DIR}/CustomScale.cpp
)

if(ORRINDEL_UI)
  target_sources(orrindel_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/QVPropertiesUI.h ${CMAKE_CURRENT_LIST_DIR}/QVPropertiesUI.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SafeClipboardText.h ${CMAKE_CURRENT_LIST_DIR}/SafeClipboardText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CustomScaleWidgets.h ${CMAKE_CURRENT_LIST_DIR}/CustomScaleWidgets.cpp
  )
endif()
