// Nave's topics as entries of the library's topical book.

#include "NavesSource.h"

#include <gtest/gtest.h>

namespace {

TEST(NavesSource, EntryHtml)
{
    // Tob.1.1 lies outside the standard numbering, so it must come out as bare text, without a
    // link.
    const QString raw = u"<entryFree n=\"LOVE\"> <def> <lb/>\u2192 OF CHILDREN <list> <item>See <ref "
                        u"target=\"Nave:GOD, LOVE OF\">GOD</ref></item> </list> <lb/>\u2192 OF MAN <ref "
                        u"osisRef=\"Gen.1.1-Gen.1.3\">Ge 1:1-3</ref>,<ref osisRef=\"Tob.1.1\">Tob 1:1</ref> "
                        u"&#8220;x&#8221;</def> </entryFree>"_qs;
    // Genesis 1:1-3 becomes 1+2: absolute verse 1 and the two after it. The topic's blanks are
    // percent-encoded, its comma is not.
    EXPECT_EQ(
        NavesEntryHtml(raw, u"Naves"_qs).toStdString(),
        QString(
            u"<br>\u2192 OF CHILDREN <ul> <li>See <a href=\"orrindel://book+Naves/GOD,%20LOVE%20OF\">GOD</a>"
            u"</li> </ul> <br>\u2192 OF MAN <vrl:1+2>Ge 1:1-3</vrl>,Tob 1:1 &#8220;x&#8221;"_qs)
            .toStdString());
}

} // namespace
