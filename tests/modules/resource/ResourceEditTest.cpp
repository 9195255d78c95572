// Editing user-editable books and commentaries: every edit gives the module the content a fresh
// build of the edited entries gives; renaming goes through a copy that takes the module's place, so
// a failure leaves the old module on disk and open; the errors of the editing operations.
#include "fixtures/ResourceFixture.h"

#include "modules/resource/BuildProgress.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace ResourceFixture;

namespace {

// Joins the test framework's fixture with the base that supplies the temporary Folder() and the
// small Bible. BuildBook's modules go into Folder(), while the long case tables use a
// QTemporaryDir per case so that their folder listings start clean.
class ResourceEdit : public ::testing::Test, public TResourceTestBase
{
protected:
    // Builds a two-entry book in Folder() and returns its path. The file takes its name from the
    // short title, so "Mine" gives Mine.qv5book. The seed decides whether the book can be changed:
    // with kHashSeedOfficial the same contents give a module that refuses edits. Tests rely on
    // entry 0 holding "first text" and entry 1 "second text".
    QString BuildBook(const QString& shortTitle, std::uint32_t seed = kHashSeedUserModule)
    {
        return BuildResourceModule(false,
                                   Entries({{QStringLiteral("Alpha"), QStringLiteral("first text")},
                                            {QStringLiteral("Beta"), QStringLiteral("second text")}}),
                                   QStringLiteral("Old Title"), shortTitle, QStringLiteral("USER"), QString(),
                                   true, seed, Folder(), Bible.get(), nullptr, 5);
    }
};

using TEdit = std::function<void(TQVDictionaryModule&)>;

// Runs the edits of each case on one open module, then builds a second module from the expected
// entries and compares the two descriptions. The comparison is made twice, with the live object
// and with the file on disk, so an edit that updates just one of them fails.
TEST_F(ResourceEdit, EditsGiveWhatAFreshBuildGives)
{
    // The makers return closures that hold their own copies of text and index, because the edits
    // sit in the case table and run long after the maker has returned. For a book the entry number
    // is a position in the title list; for a commentary it is a verse number in the Bible, so 2
    // means Gen 1:3 and 7 means John 3:18.
    const auto saveEntry = [this](QString text, int entry) {
        return [this, text, entry](TQVDictionaryModule& m) {
            EXPECT_TRUE(m.SaveEntry(text, entry, Bible.get()));
        };
    };
    const auto createEntry = [](QString title) {
        return [title](TQVDictionaryModule& m) { EXPECT_TRUE(m.CreateNewEntry(title)); };
    };
    // The index counts at the moment the edit runs, not in the start list, so earlier edits in a
    // sequence can shift it.
    const auto deleteEntry = [](int entry) {
        return [entry](TQVDictionaryModule& m) { EXPECT_TRUE(m.DeleteEntry(entry)); };
    };
    // Renaming can move the entry, since titles stay ordered: in Alpha, Beta, Gamma, renaning
    // entry 0 to Zeta puts it last, at index 2, and moves the others down by one.
    const auto renameEntry = [](int entry, QString title) {
        return [entry, title](TQVDictionaryModule& m) { EXPECT_TRUE(m.RenameEntry(entry, title)); };
    };
    // A commentary is deleted from through its own DeleteEntry, which needs the Bible; the
    // one-argument version throws for commentaries. The cast to a reference throws std::bad_cast
    // if a case applies this edit to a book.
    const auto deleteVerse = [this](int entry) {
        return [this, entry](TQVDictionaryModule& m) {
            EXPECT_TRUE(dynamic_cast<TQVCommentaryModule&>(m).DeleteEntry(entry, Bible.get()));
        };
    };
    // Carries a verse reference as well as words, so that inserting a title before this entry has
    // to move its place in both the word lists and the verse lists.
    const QString gamma = QStringLiteral("<p>see <scripref>Gen 1:2</scripref> too</p>");
    // The shared start for the commentary cases. Here Gen 1:1 is verse 0 and John 3:16 is verse 5,
    // although the latter is just the second title in the list.
    const TStringList commentary = Entries(
        {{QStringLiteral("Gen 1:1"), QStringLiteral("<p>on the beginning</p>")},
         {QStringLiteral("John 3:16"), QStringLiteral("<p>on love, <scripref>Gen 1:2</scripref></p>")}});

    struct Case
    {
        const char* name;
        bool commentary;
        bool sorted; ///< the book is built with its titles sorted
        TStringList start;
        // Applied in order to the same open module, so each edit sees the state the one before it
        // left.
        std::vector<TEdit> edits;
        TStringList expected; ///< the entries, in order, of a fresh build equal to the edited module
    };
    // An entry with std::nullopt has a title but no text, which is the state a newly created entry
    // is in. The "edit sequence" case runs so: Alpha; then Alpha, Beta; Beta gets its text; Alpha
    // becomes Gamma and moves behind Beta; deleting entry 0 then removes Beta and leaves Gamma
    // with the text "a".
    const Case cases[] = {
        // The new entry goes in at its place and every later entry's word and verse lists move up.
        {"insert into ordered titles",
         false,
         true,
         Entries({{"Alpha", "<p>first words</p>"}, {"Gamma", gamma}}),
         {createEntry("Beta")},
         Entries({{"Alpha", "<p>first words</p>"}, {"Beta", std::nullopt}, {"Gamma", gamma}})},
        {"insert before every title",
         false,
         true,
         Entries({{"Beta", "b"}, {"Gamma", gamma}}),
         {createEntry("Aaron's Rod")},
         Entries({{"Aaron's Rod", std::nullopt}, {"Beta", "b"}, {"Gamma", gamma}})},
        // Titles out of order: the module is rebuilt, which sorts them.
        {"insert into unordered titles",
         false,
         false,
         Entries({{"Gamma", gamma}, {"Alpha", "a"}}),
         {createEntry("Beta")},
         Entries({{"Alpha", "a"}, {"Beta", std::nullopt}, {"Gamma", gamma}})},
        {"insert beside titles equal but for case",
         false,
         true,
         Entries({{"grace", "lower"}, {"Grace", "upper"}}),
         {createEntry("Hope")},
         Entries({{"grace", "lower"}, {"Grace", "upper"}, {"Hope", std::nullopt}})},
        {"delete the only entry", false, true, Entries({{"Alpha", "alone"}}), {deleteEntry(0)}, Entries({})},
        {"delete a middle entry",
         false,
         true,
         Entries({{"Alpha", "one <scripref>John 3:16</scripref>"},
                  {"Beta", "two"},
                  {"Gamma", "three <scripref>John 3:17</scripref>"}}),
         {deleteEntry(1)},
         Entries({{"Alpha", "one <scripref>John 3:16</scripref>"},
                  {"Gamma", "three <scripref>John 3:17</scripref>"}})},
        // The old words and references of the entry go, the new ones come.
        {"save new text",
         false,
         true,
         Entries({{"Alpha", "old words <scripref>Gen 1:1</scripref>"}, {"Beta", "beta words"}}),
         {saveEntry("<p>new words <scripref>Gen 1:3</scripref></p>", 0)},
         Entries({{"Alpha", "<p>new words <scripref>Gen 1:3</scripref></p>"}, {"Beta", "beta words"}})},
        {"save empty text",
         false,
         true,
         Entries({{"Alpha", "a"}, {"Beta", "beta words"}}),
         {saveEntry("", 1)},
         Entries({{"Alpha", "a"}, {"Beta", std::nullopt}})},
        // A word appended by one save is found again by the next rather than listed twice.
        {"save a new word twice",
         false,
         true,
         Entries({{"Alpha", "a"}, {"Beta", "b"}}),
         {saveEntry("zebra", 0), saveEntry("zebra again", 1)},
         Entries({{"Alpha", "zebra"}, {"Beta", "zebra again"}})},
        {"rename entry in place",
         false,
         true,
         Entries({{"Alpha", "a <scripref>Gen 1:1</scripref>"}, {"Beta", "b"}, {"Gamma", "c"}}),
         {renameEntry(0, "Zeta")},
         Entries({{"Beta", "b"}, {"Gamma", "c"}, {"Zeta", "a <scripref>Gen 1:1</scripref>"}})},
        // The renamed entry keeps its own text, whichever entry first carries an equal title.
        {"rename entry with a duplicate title",
         false,
         true,
         Entries({{"Grace", "A"}, {"grace", "B"}, {"Hope", "C"}}),
         {renameEntry(2, "GRACE")},
         Entries({{"Grace", "A"}, {"grace", "B"}, {"GRACE", "C"}})},
        {"edit sequence",
         false,
         true,
         Entries({{"Alpha", "a"}}),
         {createEntry("Beta"), saveEntry("beta text", 1), renameEntry(0, "Gamma"), deleteEntry(0)},
         Entries({{"Gamma", "a"}})},
        {"commentary: text for a new verse",
         true,
         true,
         commentary,
         {saveEntry("<p>light <scripref>John 3:17</scripref></p>", 2)},
         Entries({{"Gen 1:1", "<p>on the beginning</p>"},
                  {"Gen 1:3", "<p>light <scripref>John 3:17</scripref></p>"},
                  {"John 3:16", "<p>on love, <scripref>Gen 1:2</scripref></p>"}})},
        // Empty text leaves the title list and every index.
        {"commentary: empty text",
         true,
         true,
         commentary,
         {saveEntry("", 0)},
         Entries({{"John 3:16", "<p>on love, <scripref>Gen 1:2</scripref></p>"}})},
        {"commentary: delete a verse",
         true,
         true,
         commentary,
         {deleteVerse(5)},
         Entries({{"Gen 1:1", "<p>on the beginning</p>"}})},
        {"commentary: first text",
         true,
         true,
         Entries({}),
         {saveEntry("first", 7)},
         Entries({{"John 3:18", "first"}})},
        {"commentary: rebuild",
         true,
         true,
         commentary,
         {[this](TQVDictionaryModule& m) {
             // The new entries are handed over with John before Genesis and must come out in Bible
             // order. The old entries at Gen 1:1 and John 3:16 must be gone, since a rebuild
             // replaces the contents rather than adding to them.
             EXPECT_TRUE(
                 m.RebuildModuleFile(Entries({{"John 3:17", "sent"}, {"Gen 2:1", "heavens"}}), Bible.get()));
         }},
         Entries({{"Gen 2:1", "heavens"}, {"John 3:17", "sent"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // The comparison module gets a folder of its own, so it cannot collide with the edited one
        // or show up in the check for leftover files.
        QTemporaryDir oracleFolder;
        const QString path = BuildMine(folder.path(), c.commentary, c.start, c.sorted, Bible.get());
        auto module = OpenModule(path, c.commentary);
        for (const TEdit& edit : c.edits)
            edit(*module);
        // The flag must be down again after a successful edit, or the next operation would be
        // refused as an access during an update.
        EXPECT_FALSE(module->Modifying());
        // Passes false for sorting because the expected entries are already listed in their final
        // order, which the builder then keeps. The order itself is thus part of what is compared.
        const QString oracle = BuildMine(oracleFolder.path(), c.commentary, c.expected, false, Bible.get());
        EXPECT_EQ(DescribeModule(*module), DescribeModuleFile(oracle));
        // The file reopens on its own, and nothing is left beside it.
        EXPECT_EQ(DescribeModuleFile(path), DescribeModuleFile(oracle));
        // The sole file allowed in the folder is the module under its old name, so a temporary
        // copy or rebuild folder that outlives the edit fails here.
        EXPECT_EQ(FolderContents(folder.path()), QStringList{QFileInfo(path).fileName()});
        // Reads the header afresh from disk through a second object. The edits must leave the
        // module a user module that can still be edited; of the author detail just the fixed
        // beginning is compared.
        const TQVDictionaryModule reopened(path);
        EXPECT_EQ(reopened.ModuleBuildType(), TModuleBuildType::mbtUserModule);
        EXPECT_FALSE(reopened.IsReadOnly());
        EXPECT_TRUE(reopened.AuthorDetail().startsWith(QStringLiteral("User module last edited ")));
    }
}

/// Records the passes and the showing of the progress window.
class TPassRecorder : public TBuildProgress
{
public:
    void ShowProgress() override { Calls << QStringLiteral("show"); }
    void HideProgress() override { Calls << QStringLiteral("hide"); }
    // Meter movements are dropped on purpose: the recorded list then depends on the order of the
    // passes and not on how finely progress is reported.
    void SetMeterBounds(int, int) override {}
    void UpdateMeterPos(int) override {}
    void MeterPosInc() override {}
    void UpdateMeterPosAndProgCaption(int, const QString&) override {}
    // Keeps the pass text exactly as given, so the expected strings must match to the last
    // character, including the trailing space after "Rebuilding module... ".
    void UpdatePass(const QString& s) override { Calls << s; }
    void UpdateProg(const QString&) override {}

    // One list for all recorded calls, so that a pass reported before the window is shown or after
    // it is hidden changes the result.
    QStringList Calls;
};

// Uses a book with titles out of order, where adding an entry takes the rebuild path, and checks
// the exact sequence of window calls and passes.
TEST_F(ResourceEdit, RebuildShowsTheProgressWindow)
{
    // Building unsorted keeps Gamma before Alpha. With sorted titles the new entry would be
    // inserted in place instead of by a rebuild.
    const QString path =
        BuildMine(Folder(), false, Entries({{"Gamma", "g"}, {"Alpha", "a"}}), false, Bible.get());
    TQVDictionaryModule book(path);
    TPassRecorder progress;
    // A global pointer is aimed at a local object, so it has to be reset before the test returns.
    // The check on CreateNewEntry is an EXPECT for that reason: a failing ASSERT would leave the
    // function at once and skip the reset.
    FormImportProgress = &progress;
    EXPECT_TRUE(book.CreateNewEntry(QStringLiteral("Beta")));
    FormImportProgress = nullptr;
    EXPECT_EQ(progress.Calls, (QStringList{"show", "Rebuilding module... ", "Reindexing...",
                                           "Compiling module file...", "hide"}));
    // Shows that the rebuild sorted the old titles too, and did not merely place Beta among them.
    EXPECT_EQ(book.EntryTitles().ToQStringList(), (QStringList{"Alpha", "Beta", "Gamma"}));
}

// Compares the raw stored bytes of entries rather than their decoded text, so storing a neighbour
// again in another form would be noticed even if it read the same.
TEST_F(ResourceEdit, UntouchedEntriesKeepTheirStoredBytes)
{
    const QString path = BuildMine(
        Folder(), false, Entries({{"Alpha", "first text"}, {"Beta", "second"}, {"Gamma", "third text"}}),
        true, Bible.get());
    TQVDictionaryModule book(path);
    // Looks up the entry's record anew on each call. The bytes are therefore found by current
    // index, even after an edit has moved entries or their data.
    const auto stored = [&book](int entry) { return book.StoredBytes(book.EntryRecord(entry)); };
    const QByteArray alpha = stored(0);
    const QByteArray gamma = stored(2);
    // The new text is one character longer than "second", so the edited entry does not simply fit
    // its old size. A book accepts a null Bible here; a commentary would throw.
    ASSERT_TRUE(book.SaveEntry(QStringLiteral("changed"), 1, nullptr));
    EXPECT_EQ(stored(0), alpha);
    EXPECT_EQ(stored(2), gamma);
    // A renamed entry moves with its stored text.
    ASSERT_TRUE(book.RenameEntry(0, QStringLiteral("Omega")));
    EXPECT_EQ(book.EntryTitles().ToQStringList(), (QStringList{"Beta", "Gamma", "Omega"}));
    // After the rename the order is Beta, Gamma, Omega: the bytes first read at index 0 must now
    // be at 2, and those of Gamma at 1 instead of 2.
    EXPECT_EQ(stored(2), alpha);
    EXPECT_EQ(stored(1), gamma);
}

// Each case prepares a module in a given state, runs one edit that must throw, and then checks the
// message, the file bytes, the folder and the updating flag.
TEST_F(ResourceEdit, ErrorsLeaveTheModuleAsItWas)
{
    // Also used to build the commentary cases, whose errors concern the kind of call, the Bible
    // argument or the verse range, not these titles.
    const TStringList book = Entries({{"Alpha", "first text"}, {"Beta", "second text"}});
    const QString updating = QStringLiteral("Attempt to access module while being updated.");
    const QString readOnly = QStringLiteral("Attempt to alter read-only module");
    const QString outOfRange = QStringLiteral("Entry index out of range");
    const QString noBible = QStringLiteral("Commentary SaveEntry called without Bible parameter set");
    // Expected when a title would equal another one ignoring case in a book whose titles are
    // distinct. A book that already holds such twins behaves differently: in the first test
    // "GRACE" is accepted beside "Grace" and "grace".
    const QString duplicate = QStringLiteral("String list does not allow duplicates");
    // The states a module can be in before the edit. An official book and a file without write
    // permission are prepared in different ways but must give the same read-only message.
    enum TKind
    {
        kBook,
        kEmptyBook,
        kCommentary,
        kOfficialBook,
        kReadOnlyFile,
        kUpdatingBook,
    };
    struct Case
    {
        const char* name;
        TKind kind;
        TEdit edit;
        QString message;
    };
    // A plain pointer that the closures can capture by value; it stays valid as long as the
    // fixture holds the Bible.
    const TQVBibleModule* bible = Bible.get();
    // Range cases sit right at the edges: the book has entries 0 and 1, so -1 and 2 are the
    // nearest bad indexes, and an index equal to kStandardVerseCount is already past the verses.
    // An empty book refuses even index 0.
    const Case cases[] = {
        {"new entry while updating", kUpdatingBook, [](auto& m) { m.CreateNewEntry("New"); }, updating},
        {"delete while updating", kUpdatingBook, [](auto& m) { m.DeleteEntry(0); }, updating},
        {"save while updating", kUpdatingBook, [](auto& m) { m.SaveEntry("x", 0, nullptr); }, updating},
        {"rename entry while updating", kUpdatingBook, [](auto& m) { m.RenameEntry(0, "New"); }, updating},
        {"rebuild while updating", kUpdatingBook,
         [](auto& m) { m.RebuildModuleFile(TStringList(), nullptr); }, updating},
        {"new entry, official", kOfficialBook, [](auto& m) { m.CreateNewEntry("New"); }, readOnly},
        {"delete, official", kOfficialBook, [](auto& m) { m.DeleteEntry(0); }, readOnly},
        {"save, official", kOfficialBook, [](auto& m) { m.SaveEntry("x", 0, nullptr); }, readOnly},
        {"rename entry, official", kOfficialBook, [](auto& m) { m.RenameEntry(0, "New"); }, readOnly},
        {"rebuild, official", kOfficialBook, [](auto& m) { m.RebuildModuleFile(TStringList(), nullptr); },
         readOnly},
        {"save, read-only file", kReadOnlyFile, [](auto& m) { m.SaveEntry("x", 0, nullptr); }, readOnly},
        {"new entry, commentary", kCommentary, [](auto& m) { m.CreateNewEntry("New"); },
         "New entry explicitly created for Commentary module"},
        {"book delete, commentary", kCommentary, [](auto& m) { m.DeleteEntry(0); },
         "Wrong DeleteEntry called for Commentary module"},
        {"rename entry, commentary", kCommentary, [](auto& m) { m.RenameEntry(0, "New"); },
         "RenameEntry called for Commentary module"},
        {"save without Bible, commentary", kCommentary, [](auto& m) { m.SaveEntry("x", 0, nullptr); },
         noBible},
        {"delete without Bible, commentary", kCommentary,
         [](auto& m) { dynamic_cast<TQVCommentaryModule&>(m).DeleteEntry(0, nullptr); }, noBible},
        {"save past the verses, commentary", kCommentary,
         [bible](auto& m) { m.SaveEntry("x", kStandardVerseCount, bible); }, outOfRange},
        {"rebuild without Bible, commentary", kCommentary,
         [](auto& m) { m.RebuildModuleFile(TStringList(), nullptr); },
         "Commentary module update requires Bible object"},
        {"delete -1", kBook, [](auto& m) { m.DeleteEntry(-1); }, outOfRange},
        {"delete past the end", kBook, [](auto& m) { m.DeleteEntry(2); }, outOfRange},
        {"delete from an empty book", kEmptyBook, [](auto& m) { m.DeleteEntry(0); }, outOfRange},
        {"save past the end", kBook, [](auto& m) { m.SaveEntry("x", 2, nullptr); }, outOfRange},
        {"rename entry -1", kBook, [](auto& m) { m.RenameEntry(-1, "New"); }, outOfRange},
        {"new entry equal ignoring case", kBook, [](auto& m) { m.CreateNewEntry("ALPHA"); }, duplicate},
        {"rename entry to another's title", kBook, [](auto& m) { m.RenameEntry(1, "alpha"); }, duplicate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const bool commentary = c.kind == kCommentary;
        const QString path =
            BuildMine(folder.path(), commentary, c.kind == kEmptyBook ? TStringList() : book, true, bible,
                      c.kind == kOfficialBook ? kHashSeedOfficial : kHashSeedUserModule);
        // Has to come after the build, which must write the file, and before the module is opened,
        // so that it meets the file already protected.
        if (c.kind == kReadOnlyFile)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray before = ReadFileBytes(path);
        auto module = OpenModule(path, commentary);
        // Stands in for an update in progress; for the other kinds it sets the flag to false, its
        // normal state.
        module->SetModifying(c.kind == kUpdatingBook);
        EXPECT_EQ(MessageOf([&] { c.edit(*module); }), c.message);
        // A refused edit must leave the flag as it found it. For the updating book that means
        // still set: clearing it would open the module to others in the middle of the first
        // update.
        EXPECT_EQ(module->Modifying(), c.kind == kUpdatingBook);
        // Lowers the flag for the updating case so that the text can be read back below.
        module->SetModifying(false);
        EXPECT_EQ(ReadFileBytes(path), before);
        EXPECT_EQ(FolderContents(folder.path()), QStringList{QFileInfo(path).fileName()});
        // Leaves out the commentary, where 0 is a verse and not the first title, and the empty
        // book, which has no entry 0. For the rest, reading a text shows that the open object
        // still works after the error.
        if (!commentary && c.kind != kEmptyBook) {
            EXPECT_EQ(module->GetEntryText(0), QStringLiteral("first text"));
        }
    }
}

// Renames a fresh book in each case and checks the folder, the object that did the renaming and
// the file as reopened. The abbreviation decides the file name; a new title alone keeps
// Mine.qv5book.
TEST_F(ResourceEdit, RenameModuleTable)
{
    struct Case
    {
        const char* name;
        QString title, abbreviation;
        bool expected;
        QStringList files; ///< the folder's module files afterwards
    };
    const Case cases[] = {
        {"unchanged", "Old Title", "Mine", true, {"Mine.qv5book"}},
        {"new title", "New Title", "Mine", true, {"Mine.qv5book"}},
        {"new abbreviation", "Old Title", "Yours", true, {"Yours.qv5book"}},
        {"both", "Another Title", "Yours", true, {"Yours.qv5book"}},
    };
    // The cases share Folder(), so each builds its book anew and the loop ends by deleting the
    // files it found. A leftover Yours.qv5book would make the next rename to "Yours" fail as a
    // name already taken.
    for (const Case& c : cases) {
        const QString path = BuildBook(QStringLiteral("Mine"));
        const QByteArray before = ReadFileBytes(path);
        TQVDictionaryModule book(path);
        EXPECT_EQ(book.RenameModule(c.title, c.abbreviation), c.expected) << c.name;
        // Besides the tiny Bible, the folder holds the book and nothing left over.
        QStringList files = FolderContents(Folder());
        // Takes the Bible's file out of the listing, which also keeps it from being deleted in the
        // clean-up at the end of the loop.
        files.removeIf([](const QString& f) { return f.endsWith(QStringLiteral("bible")); });
        EXPECT_EQ(files, c.files) << c.name;
        EXPECT_EQ(book.Title(), c.title) << c.name;
        EXPECT_EQ(book.ShortTitle(), c.abbreviation) << c.name;
        EXPECT_FALSE(book.Modifying()) << c.name;
        // Reads an entry through the same object after the rename, which works only if it has gone
        // on to use the renamed file.
        EXPECT_EQ(book.GetEntryText(1), QStringLiteral("second text")) << c.name;
        // Limited to this case because the others change the header or leave no file at the old
        // path.
        if (QString(c.name) == QStringLiteral("unchanged")) {
            EXPECT_EQ(ReadFileBytes(path), before); // not touched at all
        }
        // The file reopens on its own: header and hash are valid.
        const TQVDictionaryModule reopened(book.FileName());
        EXPECT_EQ(reopened.Title(), c.title) << c.name;
        EXPECT_EQ(reopened.ModuleBuildType(), TModuleBuildType::mbtUserModule) << c.name;
        for (const QString& f : files)
            QFile::remove(PathOf(f));
    }
}

// Tries renames that must throw and checks that both modules, the folder and the open object are
// as before.
TEST_F(ResourceEdit, FailedRenameKeepsEveryFile)
{
    const QString path = BuildBook(QStringLiteral("Mine"));
    const QString other = BuildBook(QStringLiteral("Other"));
    const QByteArray mineBytes = ReadFileBytes(path);
    const QByteArray otherBytes = ReadFileBytes(other);
    // Taken once both books exist and compared whole after every failure, so neither a lost file
    // nor a stray copy can pass.
    const QStringList folderBefore = FolderContents(Folder());
    TQVDictionaryModule book(path);

    struct Case
    {
        const char* name;
        QString abbreviation;
        QString messageStart;
    };
    const Case cases[] = {
        // Another module's file is never replaced.
        {"name taken", "Other", QStringLiteral("Module file %1 already exists.").arg(other)},
        {"bad abbreviation", "a/b", ""},
        {"empty abbreviation", "", ""},
    };
    for (const Case& c : cases) {
        // The same open book serves all cases, so each later one also shows that the earlier
        // failure left it usable.
        const QString message = MessageOf([&] { book.RenameModule(QStringLiteral("New"), c.abbreviation); });
        // MessageOf returns this marker when nothing was thrown, so the check proves that the
        // rename failed with an exception rather than returning quietly.
        EXPECT_NE(message, QStringLiteral("<no exception>")) << c.name;
        EXPECT_TRUE(message.startsWith(c.messageStart)) << c.name << ": " << message.toStdString();
        EXPECT_EQ(FolderContents(Folder()), folderBefore) << c.name;
        EXPECT_EQ(ReadFileBytes(path), mineBytes) << c.name;
        EXPECT_EQ(ReadFileBytes(other), otherBytes) << c.name;
        EXPECT_FALSE(book.Modifying()) << c.name;
        EXPECT_EQ(book.GetEntryText(0), QStringLiteral("first text")) << c.name;
    }

    // A free, well-formed new name is used here, so the updating flag is the one reason left for
    // the refusal.
    book.SetModifying(true);
    EXPECT_EQ(MessageOf([&] { book.RenameModule(QStringLiteral("New"), QStringLiteral("New")); }),
              QStringLiteral("Attempt to access module while being updated."));
    book.SetModifying(false);
}

TEST_F(ResourceEdit, RenamesOnlyUserModules)
{
    const QString path = BuildBook(QStringLiteral("Official"), kHashSeedOfficial);
    const QByteArray before = ReadFileBytes(path);
    TQVDictionaryModule book(path);
    // For an official module RenameModule returns false, unlike the editing operations, which
    // throw the read-only message.
    EXPECT_FALSE(book.RenameModule(QStringLiteral("New"), QStringLiteral("New")));
    EXPECT_EQ(ReadFileBytes(path), before);

    // An ASSERT, because the lines after it open the created file. The commentary shows that
    // renaming also works for the other kind of module and keeps its own suffix, qv5cmty.
    ASSERT_TRUE(CreateUserEditableCommentary(QStringLiteral("My Commentary"), QStringLiteral("MyC"), Folder(),
                                             Bible.get()));
    TQVCommentaryModule cmty(PathOf(QStringLiteral("MyC.qv5cmty")));
    EXPECT_TRUE(cmty.RenameModule(QStringLiteral("Your Commentary"), QStringLiteral("YourC")));
    // The object must point to the new file after the rename, and the old file must be gone, so
    // the module was moved and not duplicated.
    EXPECT_EQ(cmty.FileName(), PathOf(QStringLiteral("YourC.qv5cmty")));
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("MyC.qv5cmty"))));
    EXPECT_EQ(TQVCommentaryModule(cmty.FileName()).Title(), QStringLiteral("Your Commentary"));
}

// The abbreviation comes from the module file, where it need not be a plain file name: it then
// names no file, and the edits that would name one by it fail, leaving every file as it was.
TEST_F(ResourceEdit, AnAbbreviationThatIsNoPlainNameNamesNoFile)
{
    // Borrows the bytes of a real book as known contents for the file at risk. They are merely
    // compared afterwards, so it does not matter that the commentary case stores them under a
    // commentary suffix.
    const QByteArray victimBytes = ReadFileBytes(BuildBook(QStringLiteral("Other")));
    const TQVBibleModule* bible = Bible.get();
    struct Case
    {
        const char* name;
        bool commentary;
        bool sorted;
        TEdit edit;
    };
    // The edits reach the abbreviation by different routes: a direct rebuild, a new entry that
    // forces a rebuild because the titles are unsorted, a save in a sorted book, and a commentary
    // rebuild.
    const Case cases[] = {
        {"rebuild", false, true,
         [](auto& m) {
             m.RebuildModuleFile(Entries({{"Alpha", "a"}}), nullptr);
         }},
        {"new entry by rebuild", false, false, [](auto& m) { m.CreateNewEntry("Delta"); }},
        {"save entry", false, true, [](auto& m) { m.SaveEntry("new", 0, nullptr); }},
        {"commentary rebuild", true, true,
         [bible](auto& m) {
             m.RebuildModuleFile(Entries({{"Gen 1:1", "a"}}), bible);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path =
            BuildMine(folder.path(), c.commentary,
                      c.commentary ? Entries({{"Gen 1:1", "x"}}) : Entries({{"Gamma", "g"}, {"Alpha", "a"}}),
                      c.sorted, bible);
        // From the rebuild folder beside the module, "../Other" names this file.
        const QString victim = QDir(folder.path()).filePath("Other." + QFileInfo(path).suffix());
        WriteFileBytes(victim, victimBytes);
        QByteArray bytes = ReadFileBytes(path);
        // The abbreviation is written straight into the header, since renaming refuses one that
        // contains a slash.
        EditHeader(bytes, [](TQVResourceInfo& info) { info.ShortTitle.AssignBytes("../Other"); });
        WriteFileBytes(path, bytes);
        // Listed after the victim file is in place, so its disappearance would be noticed as well
        // as any new file.
        const QStringList before = FolderContents(folder.path());

        auto module = OpenModule(path, c.commentary);
        // Makes sure the module opened with the altered abbreviation. Without this the edits would
        // run under an ordinary name and the case would test nothing.
        ASSERT_EQ(module->ShortTitle(), QStringLiteral("../Other"));
        const QString message = MessageOf([&] { c.edit(*module); });
        EXPECT_TRUE(message.contains(QStringLiteral("may not contain"))) << message.toStdString();
        EXPECT_FALSE(module->Modifying());
        EXPECT_EQ(FolderContents(folder.path()), before);
        // Compares with the bytes after the header change, not with those of the first build, as
        // that is the state the failed edit has to preserve.
        EXPECT_EQ(ReadFileBytes(path), bytes);
        EXPECT_EQ(ReadFileBytes(victim), victimBytes);
    }
}

} // namespace
