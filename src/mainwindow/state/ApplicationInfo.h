#pragma once

// Application-wide settings the program block makes before the main form exists.

#include <QString>

/// The application's title, as message boxes of the program block show it. Qt's application display
/// name stays empty: Qt would append it to every window title, and the main window's title must be
/// exactly its caption.
inline constexpr const char* kApplicationTitle = "Orrindel 6";
/// File name of the help file, in the program folder.
inline constexpr const char* kHelpFileName = "Orrindel6.chm";

/// The help file's full path: the program folder + kHelpFileName. Set by the program block before the
/// main form is created; empty until then (and in tests). User-interface thread only.
extern QString HelpFile;
