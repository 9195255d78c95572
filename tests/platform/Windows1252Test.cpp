/*
 * Checks Windows-1252 decoding and encoding against fixed samples and a round trip over all 256
 * byte values.
 */
#include "platform/Windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, DecodesTheHighTableAndLatin1Range)
{
    // Byte 0x81 decodes to the control character U+0081, so no information is lost.
    const QByteArray bytes("\x80\x81\x93\x9f\xa0\xe9\x41", 7);
    EXPECT_EQ(DecodeWindows1252(bytes), QString::fromUtf16(u"\u20AC\u0081\u201C\u0178\u00A0\u00E9A"));
}

TEST(Windows1252, EveryByteRoundTripsAndUnmappableCharactersAreReplaced)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf16(u"\u20ACx\u0101\u05D0")), QByteArray("\x80x??"));
}
