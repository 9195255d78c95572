// The checked inflating of module texts: stored lengths within their caps and the file's budget,
// streams inflated to exactly their stored length and no further, failures that name the file.
#include "modules/common/ModuleStreamReader.h"
#include "fixtures/ZlibBomb.h"
#include "modules/common/QVZlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString kFile = QStringLiteral("/lib/Test.qv6bible");

/// The kind of exception `f` raised and its message.
std::string Failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZDecompressionError& e) {
        return "EZDecompressionError: " + e.Message().toStdString();
    } catch (const Exception& e) {
        return "Exception: " + e.Message().toStdString();
    }
    return "<no exception>";
}

TByteView ViewOf(const QByteArray& bytes)
{
    return TByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::uint64_t(bytes.size()));
}

TEST(ModuleStreamReader, StoredLengthsAreJudgedAgainstTheirCapsAndTheFileBudget)
{
    // A file of 10000 bytes may inflate to 1 MiB + 64 * 10000 bytes.
    const QByteArray file(10000, '\0');
    EXPECT_EQ(TModuleStreamReader(QStringLiteral("Bible module"), kFile, ViewOf(file)).Budget(), 1688576u);
    struct Claim
    {
        std::uint64_t Length;
        std::uint64_t Cap;
    };
    struct Case
    {
        const char* Name;
        std::vector<Claim> Claims;
        std::string Expected;
    };
    const std::string damaged = "Exception: The Bible module /lib/Test.qv6bible is damaged: ";
    const Case cases[] = {
        {"within caps and budget", {{100, 1000}, {1000, 1000}, {1000000, 1u << 20}}, "<no exception>"},
        {"one byte over its cap",
         {{100, 1000}, {1001, 1000}},
         damaged + "the text would inflate to 1001 bytes, more than the 1000 it may hold."},
        // Each text fits its cap, together they pass the budget.
        {"past the budget",
         {{600000, 1u << 20}, {600000, 1u << 20}, {600000, 1u << 20}},
         damaged + "its texts would inflate to more than 1688576 bytes, 64 times its size."},
        {"exactly the budget", {{1688576, 1688576}}, "<no exception>"},
    };
    for (const Case& c : cases) {
        TModuleStreamReader reader(QStringLiteral("Bible module"), kFile, ViewOf(file));
        EXPECT_EQ(Failure([&] {
                      for (const Claim& claim : c.Claims)
                          reader.ClaimText(claim.Length, claim.Cap, QStringLiteral("the text"));
                  }),
                  c.Expected)
            << c.Name;
    }

    // A reader's own exception type carries its structural failures.
    struct ECustom : Exception
    {
        using Exception::Exception;
    };
    TModuleStreamReader custom(QStringLiteral("Strong's data file"), kFile, ViewOf(file),
                               [](const QString& message) { throw ECustom(message); });
    EXPECT_THROW(custom.ClaimText(2, 1, QStringLiteral("the list")), ECustom);
}

TEST(ModuleStreamReader, StreamsInflateToExactlyTheirStoredLength)
{
    const QByteArray text("In the beginning God created the heaven and the earth.");
    const QByteArray packed = CompressBuffer(text);
    const QByteArray bomb = ZlibBomb::Stream(64);
    QByteArray file(16, '\0');
    const auto append = [&file](const QByteArray& bytes) {
        const auto offset = std::uint32_t(file.size());
        file += bytes;
        return offset;
    };
    const std::uint32_t atText = append(packed);
    const std::uint32_t atBomb = append(bomb);
    QByteArray corrupt = packed;
    corrupt[0] = '\0';
    const std::uint32_t atCorrupt = append(corrupt);
    const auto size = [](const QByteArray& b) { return std::uint32_t(b.size()); };
    const auto textSize = size(text);
    struct Case
    {
        const char* Name;
        TCompressedStringData Record;
        std::string Expected; ///< empty: the stream gives `text`
    };
    const std::string damaged = "The Bible module /lib/Test.qv6bible is damaged: the word list at offset ";
    const Case cases[] = {
        {"its stored length", {atText, size(packed), textSize}, ""},
        {"stored one byte short",
         {atText, size(packed), textSize - 1},
         "EZDecompressionError: " + damaged + std::to_string(atText) + " inflates to more than its stored " +
             std::to_string(textSize - 1) + " bytes."},
        {"stored one byte long",
         {atText, size(packed), textSize + 1},
         "EZDecompressionError: " + damaged + std::to_string(atText) + " inflates to " +
             std::to_string(textSize) + " bytes, not its stored " + std::to_string(textSize + 1) + "."},
        // Stops right after the stored length, not after 64 MiB.
        {"bomb stored as small",
         {atBomb, size(bomb), 1000},
         "EZDecompressionError: " + damaged + std::to_string(atBomb) +
             " inflates to more than its stored 1000 bytes."},
        {"corrupt",
         {atCorrupt, size(corrupt), textSize},
         "EZDecompressionError: " + damaged + std::to_string(atCorrupt) + " is corrupt (data error)."},
        {"cut short",
         {atText, size(packed) - 4, textSize},
         "EZDecompressionError: " + damaged + std::to_string(atText) + " is cut short (buffer error)."},
        {"past the end",
         {atCorrupt, size(corrupt) + 1, textSize},
         "Exception: " + damaged + std::to_string(atCorrupt) + " lies outside the file."},
        {"at 4 GiB",
         {0xFFFFFFF0u, 100, textSize},
         "Exception: " + damaged + "4294967280 lies outside the file."},
    };
    const TModuleStreamReader reader(QStringLiteral("Bible module"), kFile, ViewOf(file));
    for (const Case& c : cases) {
        // Asked twice: a stream read again answers the same, whether kept or inflated anew.
        for (int time = 0; time < 2; ++time) {
            if (c.Expected.empty())
                EXPECT_EQ(reader.Inflate(c.Record, QStringLiteral("the word list")), text) << c.Name;
            else
                EXPECT_EQ(Failure([&] { reader.Inflate(c.Record, QStringLiteral("the word list")); }),
                          c.Expected)
                    << c.Name << " " << time;
        }
    }
}

// Each thread keeps the streams it inflated lately: a stream of one reader must never answer for
// the same record of another file, not even for a reader made where a gone one lived.
TEST(ModuleStreamReader, KeptStreamsAnswerOnlyForTheirOwnReader)
{
    const QByteArray first("In the beginning God created the heaven and the earth.");
    const QByteArray second("And the earth was without form, and void; and darkness");
    ASSERT_EQ(first.size(), second.size());
    const auto fileOf = [](const QByteArray& text) { return QByteArray(16, '\0') + CompressBuffer(text, 0); };
    const QByteArray files[] = {fileOf(first), fileOf(second)};
    ASSERT_EQ(files[0].size(), files[1].size()) << "stored streams of texts of one length";
    const TCompressedStringData record{16, std::uint32_t(files[0].size() - 16), std::uint32_t(first.size())};

    std::optional<TModuleStreamReader> reader;
    reader.emplace(QStringLiteral("Bible module"), kFile, ViewOf(files[0]));
    ASSERT_EQ(reader->Inflate(record, QStringLiteral("the text")), first);
    reader.emplace(QStringLiteral("Bible module"), kFile, ViewOf(files[1])); // the same address
    EXPECT_EQ(reader->Inflate(record, QStringLiteral("the text")), second);

    // Threads reading one reader at once each get the whole stream.
    const TModuleStreamReader shared(QStringLiteral("Bible module"), kFile, ViewOf(files[0]));
    std::vector<char> right(8, 0);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < right.size(); ++t)
            threads.emplace_back([&, t] {
                bool all = true;
                for (int i = 0; i < 200; ++i)
                    all = all && shared.Inflate(record, QStringLiteral("the text")) == first;
                right[t] = all;
            });
    }
    EXPECT_EQ(std::count(right.begin(), right.end(), 1), std::ptrdiff_t(right.size()));
}

} // namespace
