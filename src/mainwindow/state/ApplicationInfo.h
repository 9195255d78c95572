#pragma once

// Application-wide settings the program block makes before the main form exists.

#include <QString>

/// The application's title, as message boxes of the program block show it. Qt's application display
/// name stays empty: Qt would append it to every window title, and the main window's title must be
/// exactly its caption.
inline constexpr const char* kApplicationTitle = "Orrindel 6";
/// The help's contents page: the program folder + "help/index.html" (HelpTopics.h). Set by the program
/// block before the main form is created; empty until then (and in tests). User-interface thread only.
extern QString HelpFile;
