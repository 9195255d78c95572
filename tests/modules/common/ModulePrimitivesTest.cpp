/*
 * Exercises the low-level pieces under module reading: a bit set of verses, range lookup, an Adler
 * checksum with the build hash made from it, and a read-only file mapping. The tests share no
 * state and can run in any order, as each builds its own data. Bit indexes start at 0 while verse
 * numbers start at 1, so the expected lists are one higher than the indexes set. Where a failure's
 * wording matters, MessageOf turns the thrown exception into text that is compared whole, so
 * changing a message breaks a test here.
 */
#include "modules/common/BooleanArray.h"
#include "modules/common/MappedFile.h"
#include "modules/common/QVAdler.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "platform/Exception.h"
#include "support/ExceptionMessage.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

TEST(BooleanArray, FullVerseSetHasSpareWordsThatNeverReachTheVerseList)
{
    TBooleanArray set(kStandardVerseCount);
    // 973 words of 32 bits give 31136 bits, more than there are verses, so a walk over the raw
    // words must stop at the verse count.
    EXPECT_EQ(set.Bits().size(), 973u);
    set.FlipAll();
    EXPECT_EQ(set.Bits().back(), 0xFFFFFFFFu) << "spare bits are flipped too";
    TVerseList verses;
    BooleanArrayToVerseList(&set, verses);
    ASSERT_EQ(verses.size(), std::size_t(kStandardVerseCount));
    EXPECT_EQ(verses.front(), 1);
    // Had a flipped spare bit been listed, the last entry would be above the verse count and the
    // size check would fail too.
    EXPECT_EQ(verses.back(), kStandardVerseCount);
}

TEST(BooleanArray, IndexesAreCheckedOnReadAndWrite)
{
    TBooleanArray set(100);
    EXPECT_EQ(MessageOf([&] { (void)set.GetItemValue(100); }),
              QStringLiteral("TBooleanArray.GetItemValue Item index out of bounds."));
    EXPECT_EQ(MessageOf([&] { (void)set.GetItemValue(-1); }),
              QStringLiteral("TBooleanArray.GetItemValue Item index out of bounds."));
    // Index 99 is the last valid one of 100; it is set and then cleared again so that the set is
    // empty when the words are inspected at the end.
    EXPECT_FALSE(set.GetItemValue(99));
    set.SetItemValue(99, true);
    EXPECT_TRUE(set.GetItemValue(99));
    set.SetItemValue(99, false);
    EXPECT_FALSE(set.GetItemValue(99));

    // Writes outside the set (the spare words included) are refused, never performed.
    for (int bad : {100, 127, 64 * 32, -1}) {
        // 100 and 127 fall in the fourth word, bits 96 to 127, which holds valid indexes as well.
        // Only a check against the item count, not against the storage size, refuses them.
        EXPECT_THROW(set.SetItemValue(bad, true), Exception) << bad;
    }
    // The one successful write was undone above, so a bit found here could only come from a write
    // that threw after changing the set.
    for (std::uint32_t w : set.Bits())
        EXPECT_EQ(w, 0u);
}

TEST(BooleanArray, WordwiseMasks)
{
    // 70 items spread over three words, and the indexes below touch all three, so a mask that
    // handled only the first word would fail.
    TBooleanArray a(70), b(70);
    for (int i : {0, 5, 33, 69})
        a.SetItemValue(i, true);
    for (int i : {5, 33, 40})
        b.SetItemValue(i, true);
    auto members = [](const TBooleanArray& s) {
        TVerseList v;
        BooleanArrayToVerseList(&s, v);
        return v;
    };

    TBooleanArray x = a;
    x.AndMask(nullptr);
    EXPECT_EQ(members(x), members(a)) << "null source leaves the set unchanged";
    x.AndMask(&b);
    // Indexes 5 and 33 are in both sets, which gives verses 6 and 34.
    EXPECT_EQ(members(x), TVerseList({6, 34}));
    x = a;
    x.OrMask(&b);
    EXPECT_EQ(members(x), TVerseList({1, 6, 34, 41, 70}));
    x = a;
    x.XorMask(&b);
    // The shared indexes 5 and 33 cancel out; 0, 40 and 69 remain, giving verses 1, 41 and 70.
    EXPECT_EQ(members(x), TVerseList({1, 41, 70}));
    x.Clear();
    EXPECT_TRUE(members(x).empty());

    // The list starts filled to show that a null set empties it rather than leaving old entries
    // behind.
    TVerseList none{1, 2};
    BooleanArrayToVerseList(nullptr, none);
    EXPECT_TRUE(none.empty());
}

TEST(VerseInRanges, InclusiveOnBothEnds)
{
    // The second range holds a single verse, so its start and end are the same and both bounds
    // must be inclusive for 30 to match.
    const TVerseRangeList ranges{{10, 20}, {30, 30}};
    struct
    {
        int verse;
        bool in;
    } cases[] = {{9, false}, {10, true}, {20, true}, {21, false}, {30, true}, {31, false}};
    for (const auto& c : cases)
        EXPECT_EQ(VerseInRanges(c.verse, ranges), c.in) << c.verse;
    EXPECT_FALSE(VerseInRanges(1, {}));
}

TEST(Adler, AgreesWithRfc1950AndContinuesAcrossCalls)
{
    QByteArray data(100000, Qt::Uninitialized);
    // The fixed seed makes the bytes the same on each run, so a mismatch can be reproduced.
    QRandomGenerator rng(7);
    for (char& c : data)
        c = char(rng.bounded(256));
    // A run of 0xFF bytes drives both sums to their largest values.
    data.append(QByteArray(20000, '\xFF'));

    // zlib sums at most 5552 bytes before it must reduce modulo 65521 to stay within 32 bits, so
    // the lengths step across that block limit; 0 must leave the start value 1 as it is.
    for (int length : {0, 1, 5551, 5552, 5553, int(data.size())}) {
        std::uint32_t value = 1;
        AdlerUpdate(value, data.constData(), std::uint32_t(length));
        EXPECT_EQ(value, adler32(1, reinterpret_cast<const Bytef*>(data.constData()), uInt(length)))
            << length;
    }
    // The value carries the whole state between calls: feeding 777 bytes and then the rest must
    // equal one pass over everything.
    std::uint32_t split = 1;
    AdlerUpdate(split, data.constData(), 777);
    AdlerUpdate(split, data.constData() + 777, std::uint32_t(data.size() - 777));
    EXPECT_EQ(split, adler32(1, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

TEST(Adler, UnreducedStartValuesFollowTheSubtractOnceRule)
{
    // Sums start above the base: each step subtracts the base once, as a byte-wise update does.
    std::uint32_t value = 0xFFFFFFFF;
    const std::uint8_t bytes[] = {0, 0};
    // With no bytes the value comes back untouched, not even reduced below the base.
    AdlerUpdate(value, bytes, 0);
    EXPECT_EQ(value, 0xFFFFFFFFu);
    AdlerUpdate(value, bytes, 1);
    // A = 65535 - 65521 = 14; B = 65535 + 14 - 65521 = 28.
    EXPECT_EQ(value, (28u << 16) | 14u);
}

TEST(ModuleHash, EachSeedIdentifiesItsBuildType)
{
    const QByteArray header("module header bytes");
    for (TModuleBuildType type :
         {TModuleBuildType::mbtOfficial, TModuleBuildType::mbtUserModule, TModuleBuildType::mbtUserBuild}) {
        const std::uint32_t hash = ComputeModuleHash(type, header.constData(), std::uint32_t(header.size()));
        // The match gets only the bytes and the hash, and must find the build type from them. Two
        // types with equal seeds would produce one hash and could not be told apart.
        EXPECT_EQ(MatchModuleHash(header.constData(), std::uint32_t(header.size()), hash), type);
    }
    EXPECT_NE(kHashSeedOfficial, kHashSeedUserModule);
    EXPECT_NE(kHashSeedUserModule, kHashSeedUserBuild);
    const std::uint32_t hash = ComputeModuleHash(TModuleBuildType::mbtOfficial, header.constData(), 19);
    QByteArray tampered = header;
    // Writing to the copy detaches it, so header keeps its bytes. One changed byte of the 19 must
    // leave no build type matching.
    tampered[3] = 'X';
    EXPECT_FALSE(MatchModuleHash(tampered.constData(), 19, hash));
}

TEST(MappedFile, MapsAWholeFileAndReportsFailuresWithTheirMessages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.qv6bible"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'x'));
    f.close();

    TMappedFile mapped(path);
    EXPECT_EQ(mapped.FileSize(), 1000u);
    EXPECT_EQ(mapped.Data()[999], 'x');
    EXPECT_EQ(mapped.FileName(), path);
    EXPECT_FALSE(mapped.Exclusive());
    const double now = DateTimeFromQDateTime(QDateTime::currentDateTimeUtc());
    EXPECT_NEAR(mapped.FileModifyTime(), now, 1.0 / 24);

    const QString empty = dir.filePath(QStringLiteral("empty"));
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    // An empty file can be opened but not mapped, so it reports a mapping failure, whereas the
    // missing file below fails at opening with the system's error number and text.
    EXPECT_EQ(MessageOf([&] { TMappedFile m(empty); }),
              QStringLiteral("File mapping failed on %1 (the file is empty)").arg(empty));

    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(MessageOf([&] { TMappedFile m(missing); }),
              QStringLiteral("Failed to open %1 (2: No such file or directory)").arg(missing));
}

// A module file cut while mapped, its new end inside the last page or inside an earlier one: each way of
// reading the mapping copies the bytes out, and a read that reaches past the new end names the file as
// changed instead of handing on the zeros that the page of the new end reads as there (no bus error
// tells them), as does every read after it; a read inside a new end in the last page gives the file's
// bytes.
TEST(MappedFile, EveryReadPastACutInsideAPageNamesTheFileAsChanged)
{
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    // With 4096-byte pages the first file shrinks from 5096 to 5036 bytes, still in its last page,
    // and the second from 13288 to 8288, which leaves its last page wholly past the new end.
    const struct
    {
        const char* Name;
        std::size_t Size;
        std::size_t Cut;
    } cuts[] = {
        {"inside the last page", page + 1000, 60},
        {"inside an earlier page", 3 * page + 1000, 5000},
    };
    // Read takes an offset, the other two a pointer into the mapping; the wrappers give them one
    // signature so that the same checks run on each.
    const struct
    {
        const char* Name;
        std::function<std::uint32_t(const TMappedFile&, std::size_t offset)> Read;
    } reads[] = {
        {"Read", [](const TMappedFile& f, std::size_t at) { return *f.Read<std::uint32_t>(at); }},
        {"ReadAt",
         [](const TMappedFile& f, std::size_t at) { return f.ReadAt<std::uint32_t>(f.Data() + at); }},
        {"CopyAt",
         [](const TMappedFile& f, std::size_t at) {
             std::uint32_t value = 0;
             f.CopyAt(&value, f.Data() + at, sizeof(value));
             return value;
         }},
    };
    QTemporaryDir dir;
    for (const auto& c : cuts)
        for (const auto& r : reads) {
            SCOPED_TRACE(std::string(c.Name) + ", " + r.Name);
            const std::size_t end = c.Size - c.Cut;
            // A cut on a page boundary would leave no zero-filled tail behind the new end, which
            // is the case under test.
            ASSERT_NE(end % page, 0u) << "the new end lies inside a page";
            QByteArray bytes(qsizetype(c.Size), '\0');
            // The bytes run from 1 to 200 and are never zero, so file content can't be confused
            // with the zeros past the end.
            for (std::size_t i = 0; i < c.Size; ++i)
                bytes[qsizetype(i)] = char(1 + i % 200);
            // The name joins reader and cut, giving each combination a fresh file and mapping; a
            // mapping that has reported the change can't be reused.
            const QString path = dir.filePath(QString::fromLatin1(r.Name) + QString::number(c.Cut));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bytes), bytes.size());
            f.close();
            const TMappedFile mapped(path);
            // The cut must follow the mapping, which then still spans the old size.
            ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(end)), 0);

            // This read has to come before the failing ones, since after a failure even bytes
            // inside the file are refused.
            if (end > (c.Size - 1) / page * page) {
                std::uint32_t expected = 0;
                std::memcpy(&expected, bytes.constData() + end - 4, 4);
                EXPECT_EQ(r.Read(mapped, end - 4), expected) << "the last bytes inside the new end";
            }
            const std::string changed = ChangedFileMessage(path).toStdString();
            // The four bytes start two before the new end, so half are real and half are not; the
            // read must fail as a whole.
            EXPECT_EQ(MessageOf([&] { r.Read(mapped, end - 2); }).toStdString(), changed)
                << "across the new end";
            // Offset 0 is still well inside the file, so this failure shows that the mapping
            // remembers the change.
            EXPECT_EQ(MessageOf([&] { r.Read(mapped, 0); }).toStdString(), changed) << "the next read";
        }
}

} // namespace
