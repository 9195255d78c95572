// Renaming user-editable modules: the new header goes into a copy that takes the module's place,
// so a failure leaves the old module on disk and open.
#include "ResourceFixtureTest.h"

#include "modules/ModuleBuildProcs.h"
#include "modules/QV5ResourceModules.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace ResourceFixture;

namespace {

// Each test gets a fresh fixture, so TResourceTestBase gives it its own temporary folder, an open
// tiny Bible and an installed parser before the test body runs. Files built by one test are never
// seen by another.
class ResourceEdit : public ::testing::Test, public TResourceTestBase
{
protected:
    // Builds a sorted two-entry book in the test's folder, so index 0 is Alpha and index 1 is
    // Beta. The file is named after `shortTitle` ("Mine" gives Mine.qv5book), which lets two calls
    // with different abbreviations put two books side by side. `seed` decides whether the module
    // counts as a user module.
    QString BuildBook(const QString& shortTitle, std::uint32_t seed = kHashSeedUserModule)
    {
        return BuildResourceModule(false,
                                   Entries({{QStringLiteral("Alpha"), QStringLiteral("first text")},
                                            {QStringLiteral("Beta"), QStringLiteral("second text")}}),
                                   QStringLiteral("Old Title"), shortTitle, QStringLiteral("USER"), QString(),
                                   true, seed, Folder(), Bible.get(), nullptr, 5);
    }
};

TEST_F(ResourceEdit, RenameModuleTable)
{
    struct Case
    {
        const char* name;
        QString title, abbreviation;
        bool expected;
        QStringList files; ///< the folder's module files afterwards
    };
    // The file name follows the abbreviation alone: a new title keeps Mine.qv5book, while a new
    // abbreviation must leave Yours.qv5book and no Mine.qv5book.
    const Case cases[] = {
        {"unchanged", "Old Title", "Mine", true, {"Mine.qv5book"}},
        {"new title", "New Title", "Mine", true, {"Mine.qv5book"}},
        {"new abbreviation", "Old Title", "Yours", true, {"Yours.qv5book"}},
        {"both", "Another Title", "Yours", true, {"Yours.qv5book"}},
    };
    for (const Case& c : cases) {
        // Rebuilt in every round, because the round before renamed the book and then deleted its
        // files.
        const QString path = BuildBook(QStringLiteral("Mine"));
        const QByteArray before = ReadFileBytes(path);
        TQVDictionaryModule book(path);
        EXPECT_EQ(book.RenameModule(c.title, c.abbreviation), c.expected) << c.name;
        // Besides the tiny Bible, the folder holds the book and nothing left over.
        QStringList files = FolderContents(Folder());
        files.removeIf([](const QString& f) { return f.endsWith(QStringLiteral("bible")); });
        EXPECT_EQ(files, c.files) << c.name;
        EXPECT_EQ(book.Title(), c.title) << c.name;
        EXPECT_EQ(book.ShortTitle(), c.abbreviation) << c.name;
        EXPECT_FALSE(book.Modifying()) << c.name;
        // Read through the same object, so this also shows that it serves text from the file that
        // took the old one's place.
        EXPECT_EQ(book.GetEntryText(1), QStringLiteral("second text")) << c.name;
        if (QString(c.name) == QStringLiteral("unchanged")) {
            // Only this case can compare bytes, since any real change rewrites the header and its
            // hash.
            EXPECT_EQ(ReadFileBytes(path), before); // not touched at all
        }
        // The file reopens on its own: header and hash are valid.
        const TQVDictionaryModule reopened(book.FileName());
        EXPECT_EQ(reopened.Title(), c.title) << c.name;
        EXPECT_EQ(reopened.ModuleBuildType(), TModuleBuildType::mbtUserModule) << c.name;
        // A leftover would spoil the next round: Yours.qv5book from the third case would make the
        // fourth case's rename fail as a name already taken.
        for (const QString& f : files)
            QFile::remove(PathOf(f));
    }
}

TEST_F(ResourceEdit, FailedRenameKeepsEveryFile)
{
    const QString path = BuildBook(QStringLiteral("Mine"));
    const QString other = BuildBook(QStringLiteral("Other"));
    const QByteArray mineBytes = ReadFileBytes(path);
    const QByteArray otherBytes = ReadFileBytes(other);
    // The snapshot is compared after each failure, so a half-made copy left in the folder shows up
    // as well as a lost or renamed module.
    const QStringList folderBefore = FolderContents(Folder());
    TQVDictionaryModule book(path);

    struct Case
    {
        const char* name;
        QString abbreviation;
        // An empty string here matches any message, so those cases only demand that some exception
        // is thrown.
        QString messageStart;
    };
    const Case cases[] = {
        // Another module's file is never replaced.
        {"name taken", "Other", QStringLiteral("Module file %1 already exists.").arg(other)},
        {"bad abbreviation", "a/b", ""},
        {"empty abbreviation", "", ""},
    };
    // All cases use the one open book, so each failed rename must also leave the object fit for
    // the next attempt.
    for (const Case& c : cases) {
        const QString message = MessageOf([&] { book.RenameModule(QStringLiteral("New"), c.abbreviation); });
        // Needed beside the prefix check below, which an empty `messageStart` would pass even when
        // nothing was thrown.
        EXPECT_NE(message, QStringLiteral("<no exception>")) << c.name;
        EXPECT_TRUE(message.startsWith(c.messageStart)) << c.name << ": " << message.toStdString();
        EXPECT_EQ(FolderContents(Folder()), folderBefore) << c.name;
        EXPECT_EQ(ReadFileBytes(path), mineBytes) << c.name;
        EXPECT_EQ(ReadFileBytes(other), otherBytes) << c.name;
        EXPECT_FALSE(book.Modifying()) << c.name;
        EXPECT_EQ(book.GetEntryText(0), QStringLiteral("first text")) << c.name;
    }

    // The title and abbreviation asked for are valid and free, so the flag is the only thing that
    // can stop this rename.
    book.SetModifying(true);
    EXPECT_EQ(MessageOf([&] { book.RenameModule(QStringLiteral("New"), QStringLiteral("New")); }),
              QStringLiteral("Attempt to access module while being updated."));
    book.SetModifying(false);
}

TEST_F(ResourceEdit, RenamesOnlyUserModules)
{
    // A module hashed with the official seed is refused by a false return, not by an exception,
    // and its file stays byte for byte the same.
    const QString path = BuildBook(QStringLiteral("Official"), kHashSeedOfficial);
    const QByteArray before = ReadFileBytes(path);
    TQVDictionaryModule book(path);
    EXPECT_FALSE(book.RenameModule(QStringLiteral("New"), QStringLiteral("New")));
    EXPECT_EQ(ReadFileBytes(path), before);

    // An assertion that ends the test, because everything below opens the file this call creates.
    ASSERT_TRUE(CreateUserEditableCommentary(QStringLiteral("My Commentary"), QStringLiteral("MyC"), Folder(),
                                             Bible.get()));
    TQVCommentaryModule cmty(PathOf(QStringLiteral("MyC.qv5cmty")));
    EXPECT_TRUE(cmty.RenameModule(QStringLiteral("Your Commentary"), QStringLiteral("YourC")));
    EXPECT_EQ(cmty.FileName(), PathOf(QStringLiteral("YourC.qv5cmty")));
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("MyC.qv5cmty"))));
    // Opened afresh from disk, so the title comes from the renamed file's header and not from the
    // state kept in `cmty`.
    EXPECT_EQ(TQVCommentaryModule(cmty.FileName()).Title(), QStringLiteral("Your Commentary"));
}

} // namespace
