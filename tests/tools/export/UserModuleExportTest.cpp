// The text export of user books and commentaries: the file's lines byte for byte, the encoding that
// a single character above U+0080 switches, and which modules are exported at all.

#include "tools/export/UserModuleExport.h"
#include "fixtures/ResourceFixture.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"

#include <gtest/gtest.h>

using namespace ResourceFixture;

namespace {

// Each test builds a module file in the base fixture's folder, opens it and compares the export
// with the exact bytes. The base fixture's Bible goes into both building and exporting, since a
// commentary's entries are named by verse references.
class UserModuleExport : public ::testing::Test, public TResourceTestBase
{
protected:
    // The seed sets a user module apart from an official one: with the default the module counts
    // as exportable, with kHashSeedOfficial it does not. For a commentary the item titles are
    // verse references such as "Gen 1:2".
    std::unique_ptr<TQVDictionaryModule> Build(bool Commentary, const TStringList& Items,
                                               std::uint32_t Seed = kHashSeedUserModule)
    {
        return OpenModule(BuildMine(Folder(), Commentary, Items, true, Bible.get(), Seed), Commentary);
    }
    QByteArray Export(const TQVDictionaryModule& Module)
    {
        return ExportFileBytes(UserModuleExportLines(Module, Bible.get(), QStringLiteral("6.2.0")));
    }
};

TEST_F(UserModuleExport, ABookExportsEveryEntryOnOneLineWithItsReferencesMarked)
{
    // In Alpha the line break and the two spaces after it become one space, and so does the tab,
    // which gives "First line second line". The markup and the bare & in Gamma come through
    // unchanged.
    const auto book = Build(
        false,
        Entries({
            {QStringLiteral("Alpha"), QStringLiteral("<p>First line\r\n  second\tline</p>")},
            {QStringLiteral("Beta"), std::nullopt},
            {QStringLiteral("Gamma"), QStringLiteral("<p>See <scripref>John 3:16</scripref> & more.</p>")},
        }));
    // An entry without text keeps its heading and an empty line; line breaks and tabs inside an
    // entry collapse, so every entry is exactly one line.
    EXPECT_EQ(Export(*book), QByteArray("; User book module export from Orrindel 6.2.0\r\n"
                                        "; TITLE: My Module\r\n"
                                        "; ABBREVIATION: Mine\r\n"
                                        "\r\n"
                                        "$$ Alpha\r\n"
                                        "<p>First line second line</p>\r\n"
                                        "$$ Beta\r\n"
                                        "\r\n"
                                        "$$ Gamma\r\n"
                                        "<p>See <scripref>John 3:16</scripref> & more.</p>\r\n"));
}

TEST_F(UserModuleExport, ACommentaryExportsTheVersesWithACommentUnderTheirShortReferences)
{
    // John 3:18 is the Bible's last verse: the last slot is exported like any other.
    const auto notes =
        Build(true, Entries({
                        {QStringLiteral("John 3:18"), QStringLiteral("<p>The last verse.</p>")},
                        {QStringLiteral("Gen 1:2"), QStringLiteral("<p>Without form, caf\u00e9.</p>")},
                    }));
    // The items were given with John first, yet Genesis is expected first: the export goes by
    // verse order. The é lies above U+0080, so the byte order mark opens the file, the encoding
    // line comes second and the letter is written as the two bytes C3 A9.
    EXPECT_EQ(Export(*notes), QByteArray("\xEF\xBB\xBF"
                                         "; User commentary module export from Orrindel 6.2.0\r\n"
                                         "; ENCODING: UTF-8\r\n"
                                         "; TITLE: My Module\r\n"
                                         "; ABBREVIATION: Mine\r\n"
                                         "\r\n"
                                         "$$ Gen 1:2\r\n"
                                         "<p>Without form, caf\xC3\xA9.</p>\r\n"
                                         "$$ John 3:18\r\n"
                                         "<p>The last verse.</p>\r\n"));
}

TEST_F(UserModuleExport, OneCharacterAboveU0080AnywhereMakesTheWholeFileUnicode)
{
    struct Case
    {
        const char* Name;
        QStringList Lines;
        QByteArray Expected;
    };
    // Even the file without a mark is expected as UTF-8, with U+0080 written as C2 80. Where the
    // mark is needed, the encoding line goes in after the first line given, be it "; a" or the
    // title, and an empty line stays as a bare line end.
    const Case cases[] = {
        {"plain text: no mark, no encoding line",
         {QStringLiteral("; a"), QStringLiteral("b")},
         "; a\r\nb\r\n"},
        {"U+0080 itself is not above it",
         {QStringLiteral("; a"), QStringLiteral("\u0080")},
         "; a\r\n\xC2\x80\r\n"},
        {"the last character of the last line",
         {QStringLiteral("; a"), QString(), QStringLiteral("b\u00e9")},
         "\xEF\xBB\xBF; a\r\n; ENCODING: UTF-8\r\n\r\nb\xC3\xA9\r\n"},
        {"a title in Greek",
         {QStringLiteral("; TITLE: \u03bb\u03cc\u03b3\u03bf\u03c2"), QStringLiteral("x")},
         "\xEF\xBB\xBF; TITLE: \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\r\n; ENCODING: UTF-8\r\nx\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportFileBytes(c.Lines), c.Expected) << c.Name;
}

TEST_F(UserModuleExport, OnlyUserModulesWithEntriesAreExported)
{
    const TStringList one = Entries({{QStringLiteral("Gen 1:1"), QStringLiteral("<p>x</p>")}});
    const auto official = Build(false, one, kHashSeedOfficial);
    EXPECT_FALSE(IsExportableUserModule(*official));
    const auto book = Build(false, one);
    EXPECT_TRUE(IsExportableUserModule(*book));
    EXPECT_TRUE(HasExportEntries(*book));

    // ASSERT, because the modules opened below are the files these two calls create. The
    // abbreviation gives the file name: EB becomes EB.qv5book and EN becomes EN.qv5cmty.
    ASSERT_TRUE(
        CreateUserEditableBook(QStringLiteral("Empty Book"), QStringLiteral("EB"), Folder(), Bible.get()));
    ASSERT_TRUE(CreateUserEditableCommentary(QStringLiteral("Empty Notes"), QStringLiteral("EN"), Folder(),
                                             Bible.get()));
    const auto emptyBook = OpenModule(PathOf(QStringLiteral("EB.qv5book")), false);
    const auto emptyNotes = OpenModule(PathOf(QStringLiteral("EN.qv5cmty")), true);
    EXPECT_FALSE(HasExportEntries(*emptyBook));
    // A commentary has a slot for every verse; none holds a comment.
    EXPECT_GT(emptyNotes->EntryCount(), 0);
    // Going by the slot count would give true here, so the check has to look for slots that hold a
    // comment.
    EXPECT_FALSE(HasExportEntries(*emptyNotes));
}

} // namespace
