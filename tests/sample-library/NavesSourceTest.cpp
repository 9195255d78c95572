// Nave's topics as entries of the library's topical book.

#include "NavesSource.h"

#include <gtest/gtest.h>

namespace {

TEST(NavesSource, OsisReferencesInTheStandardNumbering)
{
    struct Case
    {
        const char16_t* Ref;
        TVerseRangeList Ranges;
    } cases[] = {
        {u"Gen.1.1", {{1, 1}}},
        {u"Gen.1.31-Gen.2.2", {{31, 33}}},
        {u"Gen.2", {{32, 56}}}, // a whole chapter
        {u"Rev.22.21", {{31102, 31102}}},
        {u"John.3.16 Gen.1.2", {{26137, 26137}, {2, 2}}},
        // Unreadable: an unknown book, a verse or chapter outside the book, a reversed range.
        {u"Tob.1.1", {}},
        {u"Gen.1.32", {}},
        {u"Gen.51", {}},
        {u"Gen.1.3-Gen.1.2", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OsisRefToVerseRanges(QStringView(c.Ref)), c.Ranges)
            << QString::fromUtf16(c.Ref).toStdString();
}

TEST(NavesSource, EntryHtml)
{
    const QString raw = u"<entryFree n=\"LOVE\"> <def> <lb/>\u2192 OF CHILDREN <list> <item>See <ref "
                        u"target=\"Nave:GOD, LOVE OF\">GOD</ref></item> </list> <lb/>\u2192 OF MAN <ref "
                        u"osisRef=\"Gen.1.1-Gen.1.3\">Ge 1:1-3</ref>,<ref osisRef=\"Tob.1.1\">Tob 1:1</ref> "
                        u"&#8220;x&#8221;</def> </entryFree>"_qs;
    EXPECT_EQ(
        NavesEntryHtml(raw, u"Naves"_qs).toStdString(),
        QString(
            u"<br>\u2192 OF CHILDREN <ul> <li>See <a href=\"orrindel://book+Naves/GOD,%20LOVE%20OF\">GOD</a>"
            u"</li> </ul> <br>\u2192 OF MAN <vrl:1+2>Ge 1:1-3</vrl>,Tob 1:1 &#8220;x&#8221;"_qs)
            .toStdString());
}

} // namespace
