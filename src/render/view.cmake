# Sources of the HTML view (added to orrindel_core / orrindel_ui).
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ViewStyles.h ${CMAKE_CURRENT_LIST_DIR}/ViewStyles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceViewScroll.h ${CMAKE_CURRENT_LIST_DIR}/ResourceViewScroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainServices.h
  ${CMAKE_CURRENT_LIST_DIR}/ViewVerseLinks.h ${CMAKE_CURRENT_LIST_DIR}/ViewVerseLinks.cpp
)

if(ORRINDEL_UI)
  target_sources(orrindel_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../platform/BrowserView.h ${CMAKE_CURRENT_LIST_DIR}/../platform/BrowserView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../platform/BrowserFindDialog.h ${CMAKE_CURRENT_LIST_DIR}/../platform/BrowserFindDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../forms/viewscript.js
    ${CMAKE_CURRENT_LIST_DIR}/../forms/browserview.qrc
    ${CMAKE_CURRENT_LIST_DIR}/ViewStylesUI.h ${CMAKE_CURRENT_LIST_DIR}/ViewStylesUI.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceView.h ${CMAKE_CURRENT_LIST_DIR}/ResourceView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceViewLinks.cpp
  )
  target_link_libraries(orrindel_ui PUBLIC Qt6::WebEngineWidgets Qt6::WebChannel)
endif()
