# Program link scheme and the conversion of module-internal links for display.
target_sources(orrindel_core PRIVATE
  QVLink.h QVLink.cpp
  LinkConversion.h LinkConversion.cpp
)
