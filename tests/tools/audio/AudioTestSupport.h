#pragma once

// Shared by the chapter-audio tests: readable strings in failures and small timing tables.

#include "tools/audio/VerseTimingTables.h"

#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace AudioTest {

/// Both sets with data: chapter one of book b lasts AMG 100000 + 1000 b ms and OLB_AB 100000 +
/// 1000 b + 5000 ms; verse v of the first `verses` verses starts at AMG 1000 (v - 1) ms and
/// OLB_AB 1500 (v - 1) ms. AMG trailing silence after verse 30: 5135 ms, after verse 60: 300 ms.
inline TVerseTimingTables SmallTables(int verses = 60)
{
    TVerseTimingTables tables;
    for (int b = 1; b <= 66; ++b) {
        tables.AMG.ChapterOneLengthMs.push_back(100000 + 1000 * b);
        tables.OLB_AB.ChapterOneLengthMs.push_back(100000 + 1000 * b + 5000);
    }
    for (int v = 1; v <= verses; ++v) {
        tables.AMG.VerseStartMs.push_back(1000 * (v - 1));
        tables.OLB_AB.VerseStartMs.push_back(1500 * (v - 1));
    }
    tables.AMGTrailingMs = {{30, 5135}, {60, 300}};
    return tables;
}

} // namespace AudioTest
