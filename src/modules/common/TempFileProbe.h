#pragma once

// The probe file with which CanCreateTempFileIn (TryFileAccessRoutines.h) checks that a folder takes
// new files: created and deleted again at once, so that only a process killed in between leaves one,
// empty. Saves that clean up after killed saves remove it with their other leftovers.

#include <QStringView>

#include <algorithm>

/// The probe's name: this prefix and six letters or digits (a QTemporaryFile template).
inline constexpr char16_t kTempFileProbePrefix[] = u"qvt";

/// True for a name the probe may have.
inline bool IsTempFileProbeName(QStringView name)
{
    return name.size() == 9 && name.startsWith(kTempFileProbePrefix) &&
           std::all_of(name.begin() + 3, name.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
           });
}
