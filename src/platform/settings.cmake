# Sources of this unit group (added to orrindel_core / orrindel_ui).
# The settings store: sections and keys in an INI file standing in for the registry.
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.h ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.cpp
)
