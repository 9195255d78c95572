# Regular expressions (PCRE2, 16-bit).
target_sources(orrindel_core PRIVATE Regex.h Regex.cpp)
