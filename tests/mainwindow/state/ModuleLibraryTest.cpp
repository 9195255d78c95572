// The module library's scan of the module folders, its name lists, its ordering, the special modules
// and the tab and link flags, on small modules written by our own writers into a temporary program
// folder ("Modules/", "User/") and user folder ("UserModules/"); and one real scan of the default
// library (skipped when it has not been built).

#include "mainwindow/state/ModuleLibrary.h"
#include "fixtures/BibleFixture.h"
#include "fixtures/ResourceFixture.h"
#include "modules/bible/BibleModuleFormat.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

enum class TDamage
{
    None,
    Truncated, ///< the second half of the file cut off
    BadHash,   ///< one byte of the stored header hash changed
    NoStrongs, ///< Bibles: the header says Strong's numbers are available, but the file has none
    // Books and commentaries, which then hold one entry: a field of its record set to 0xFFFFFFFF.
    EntryOffset,
    EntryCompressedLength,
    EntryStoredLength,
};

/// What a resource file holds, whatever its extension says.
enum class TContent
{
    ByExtension,
    Book,
    Commentary,
};

/// One module file of a fixture library. The kind (Bible, book, commentary) and the format version
/// come from the extension, in any letter case.
struct TFixtureModule
{
    const char* Path; ///< relative to the root: "Modules/KJV.qv5bible", "User/...", "UserModules/..."
    const char* ShortTitle = nullptr; ///< null: the file's base name
    bool Strongs = false;             ///< Bibles: the header says Strong's numbers are available
    const char* InternalID = "";
    bool UserEditable = false; ///< books and commentaries: built with the seed of user modules
    TContent Content = TContent::ByExtension;
    TDamage Damage = TDamage::None;
};

class ModuleLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { NewRoot(); }

    /// A fresh, empty program folder and user folder (each case of a table gets its own).
    void NewRoot()
    {
        FRoot = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(FRoot->isValid());
        for (const char* folder : {"Modules", "User", "UserModules", "Scratch"})
            ASSERT_TRUE(QDir(Root()).mkpath(QString::fromLatin1(folder)));
    }

    QString Root() const { return FRoot->path(); }
    QString Folder(const char* name) const
    {
        return FRoot->filePath(QString::fromLatin1(name)) + QLatin1Char('/');
    }

    void Write(const TFixtureModule& m)
    {
        const QString path = FRoot->filePath(QString::fromLatin1(m.Path));
        const QString name = QFileInfo(path).fileName();
        const QString lower = name.toLower();
        const QString shortTitle =
            m.ShortTitle ? QString::fromUtf8(m.ShortTitle) : name.left(name.lastIndexOf(QLatin1Char('.')));
        const int version = lower.contains(QStringLiteral(".qv6")) ? 6 : 5;
        int hashOffset = 0;
        if (lower.endsWith(QStringLiteral("bible"))) {
            TBibleModuleSource source = BibleFixture::SmallBibleSource();
            source.ShortTitle = shortTitle;
            source.Title = shortTitle + QStringLiteral(" Bible");
            source.Version = version;
            source.StrongsAvailable = m.Strongs;
            if (!m.Strongs)
                source.StrongsNumbers.clear();
            BibleFixture::WriteBytes(QFileInfo(path).path(), BuildBibleModule(source), name);
            hashOffset = int(kBibleHeaderHashedBytes);
        } else {
            const bool commentary = m.Content == TContent::ByExtension
                                        ? lower.endsWith(QStringLiteral("cmty"))
                                        : m.Content == TContent::Commentary;
            const bool entryDamage = m.Damage == TDamage::EntryOffset ||
                                     m.Damage == TDamage::EntryCompressedLength ||
                                     m.Damage == TDamage::EntryStoredLength;
            const QString built = BuildResourceModule(
                commentary,
                entryDamage ? ResourceFixture::Entries({{QStringLiteral("Gen 1:1"), QStringLiteral("text")}})
                            : TStringList(),
                shortTitle + (commentary ? QStringLiteral(" Commentary") : QStringLiteral(" Book")),
                shortTitle, QString::fromUtf8(m.InternalID), QString(), true,
                m.UserEditable ? kHashSeedUserModule : kHashSeedOfficial, Folder("Scratch"), nullptr, nullptr,
                version);
            ASSERT_TRUE(QFile::rename(built, path)) << qPrintable(path);
            hashOffset = int(kResourceHeaderHashedBytes);
        }
        if (m.Damage == TDamage::None)
            return;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (m.Damage == TDamage::Truncated)
            bytes.truncate(bytes.size() / 2);
        else if (m.Damage == TDamage::EntryOffset || m.Damage == TDamage::EntryCompressedLength ||
                 m.Damage == TDamage::EntryStoredLength) {
            TQVResourceInfo info;
            std::memcpy(&info, bytes.constData(), sizeof(info));
            const int field = m.Damage == TDamage::EntryOffset             ? 0
                              : m.Damage == TDamage::EntryCompressedLength ? 1
                                                                           : 2;
            std::memset(bytes.data() + info.OffsetEntryDataArray + field * 4, 0xFF, 4);
        } else if (m.Damage == TDamage::NoStrongs)
            bytes[offsetof(TQVBInfo, StrongsAvailable)] =
                1; // the writer claims the numbers only with their list
        else
            bytes[hashOffset] = char(bytes[hashOffset] ^ 0x5A);
        BibleFixture::WriteBytes(QFileInfo(path).path(), bytes, name);
    }

    void Write(const std::vector<TFixtureModule>& modules)
    {
        for (const TFixtureModule& m : modules)
            Write(m);
    }

    /// The scans of the start-up sequence, in its folder order, without ordering.
    void Scan(TModuleLibrary& library) const
    {
        library.LoadBibles(Folder("Modules"));
        library.LoadBibles(Folder("UserModules"));
        for (const char* folder : {"Modules", "User", "UserModules"})
            library.LoadDictionaries(Folder(folder));
        for (const char* folder : {"Modules", "User", "UserModules"})
            library.LoadCommentaries(Folder(folder));
    }

    /// The scans and the ordering of the start-up sequence.
    void ScanAndOrder(TModuleLibrary& library) const
    {
        Scan(library);
        library.FindKJVBible();
        library.OrderBibles();
        library.OrderDictionaries();
        library.OrderCommentaries();
    }

    QString Relative(const QString& fileName) const { return QDir(Root()).relativeFilePath(fileName); }

    /// Each Bible as its file (relative to the root) and short title, in array order.
    QStringList BibleFiles(const TModuleLibrary& library) const
    {
        QStringList out;
        for (const TQVBibleModule* bible : library.Bibles())
            out << Relative(bible->FileName()) + QLatin1Char(' ') + bible->ShortTitle();
        return out;
    }
    template <typename TModules> QStringList ResourceFiles(const TModules& modules) const
    {
        QStringList out;
        for (const TQVDictionaryModule* module : modules)
            out << Relative(module->FileName());
        return out;
    }
    static QStringList ShortTitles(const std::vector<TQVBibleModule*>& modules)
    {
        QStringList out;
        for (const TQVBibleModule* module : modules)
            out << module->ShortTitle();
        return out;
    }
    template <typename TModules> static QStringList ResourceShortTitles(const TModules& modules)
    {
        QStringList out;
        for (const TQVDictionaryModule* module : modules)
            out << module->ShortTitle();
        return out;
    }

    std::unique_ptr<QTemporaryDir> FRoot;
};

// --- which files are opened

struct TScanCase
{
    const char* Name;
    std::vector<TFixtureModule> Files;
    QStringList Bibles; ///< "file short-title", in scan order
    QStringList Books;
    QStringList Commentaries;
};

TEST_F(ModuleLibraryTest, ScanOpensTheWinningFileOfEachName)
{
    const TScanCase cases[] = {
        {"version 6 beats version 5 in one folder",
         {{"Modules/NIV.qv5bible"},
          {"Modules/NIV.qv6bible"},
          {"Modules/Naves.qv5book"},
          {"Modules/Naves.qv6book"}},
         {"Modules/NIV.qv6bible NIV"},
         {"Modules/Naves.qv6book"},
         {}},
        {"version 5 opened first stays beside a later folder's version 6",
         {{"Modules/NIV.qv5bible"}, {"UserModules/NIV.qv6bible"}},
         {"Modules/NIV.qv5bible NIV", "UserModules/NIV.qv6bible NIV"},
         {},
         {}},
        {"version 6 in an earlier folder beats version 5 in a later one",
         {{"Modules/Naves.qv6book"},
          {"User/Naves.qv5book"},
          {"Modules/MHC.qv6cmty"},
          {"UserModules/MHC.qv5cmty"}},
         {},
         {"Modules/Naves.qv6book"},
         {"Modules/MHC.qv6cmty"}},
        {"the same file name in a later folder is not opened",
         {{"Modules/Naves.qv5book"},
          {"User/Naves.qv5book"},
          {"UserModules/Naves.qv5book"},
          {"Modules/ASV.qv5bible"},
          {"UserModules/ASV.qv5bible"}},
         {"Modules/ASV.qv5bible ASV"},
         {"Modules/Naves.qv5book"},
         {}},
        // Extensions match without case, and the skip tests compare names without case.
        {"upper-case extensions",
         {{"Modules/ASV.QV5BIBLE"},
          {"Modules/Naves.Qv6Book"},
          {"User/MHC.QV5CMTY"},
          {"UserModules/asv.qv5bible"},
          {"UserModules/naves.qv5book"}},
         {"Modules/ASV.QV5BIBLE ASV"},
         {"Modules/Naves.Qv6Book"},
         {"User/MHC.QV5CMTY"}},
        {"a version 6 name in other letters still hides the version 5 file",
         {{"Modules/niv.QV6BIBLE"}, {"UserModules/NIV.qv5bible"}},
         {"Modules/niv.QV6BIBLE niv"},
         {},
         {}},
        {"damaged modules are skipped",
         {{"Modules/Bad.qv6bible", nullptr, false, "", false, TContent::ByExtension, TDamage::Truncated},
          {"Modules/Hash.qv5bible", nullptr, false, "", false, TContent::ByExtension, TDamage::BadHash},
          {"Modules/Good.qv5bible"},
          {"Modules/Cut.qv5book", nullptr, false, "", false, TContent::ByExtension, TDamage::Truncated},
          {"Modules/Sum.qv5book", nullptr, false, "", false, TContent::ByExtension, TDamage::BadHash},
          {"Modules/Fine.qv5book"},
          {"User/Cut.qv5cmty", nullptr, false, "", false, TContent::ByExtension, TDamage::Truncated},
          {"User/Sum.qv5cmty", nullptr, false, "", false, TContent::ByExtension, TDamage::BadHash}},
         {"Modules/Good.qv5bible Good"},
         {"Modules/Fine.qv5book"},
         {}},
        // A damaged file does not take its name: a good file of that name later is opened.
        {"a damaged file does not hide a later good one",
         {{"Modules/ASV.qv6bible", nullptr, false, "", false, TContent::ByExtension, TDamage::BadHash},
          {"Modules/ASV.qv5bible"}},
         {"Modules/ASV.qv5bible ASV"},
         {},
         {}},
        {"Bibles with Strong's numbers get a twin right after them",
         {{"Modules/KJV.qv5bible", nullptr, true},
          {"Modules/ASV.qv5bible"},
          {"UserModules/Mine.qv6bible", "RV", true}},
         {"Modules/ASV.qv5bible ASV", "Modules/KJV.qv5bible KJV", "Modules/KJV.qv5bible KJVSL",
          "UserModules/Mine.qv6bible RV", "UserModules/Mine.qv6bible RVSL"},
         {},
         {}},
        // A commentary under a book's extension is not a book; the commentary reader refuses a book.
        {"resource files of the wrong kind are skipped",
         {{"Modules/Notes.qv5book", nullptr, false, "", false, TContent::Commentary},
          {"Modules/Words.qv5cmty", nullptr, false, "", false, TContent::Book},
          {"Modules/Naves.qv5book"}},
         {},
         {"Modules/Naves.qv5book"},
         {}},
    };
    for (const TScanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NewRoot();
        Write(c.Files);
        // In every case, never a module: a folder with a module's extension, a file with a longer
        // extension, and a named pipe (opening it to map it would wait for a writer forever).
        QDir(Root()).mkpath(QStringLiteral("Modules/Folder.qv5bible"));
        BibleFixture::WriteBytes(Folder("Modules"), QByteArray("x"), QStringLiteral("Old.qv5bible.bak"));
        ASSERT_EQ(
            ::mkfifo(QFile::encodeName(Folder("User") + QStringLiteral("Pipe.qv5book")).constData(), 0600),
            0);
        TModuleLibrary library;
        Scan(library);
        EXPECT_EQ(BibleFiles(library), c.Bibles);
        EXPECT_EQ(ResourceFiles(library.Dictionaries()), c.Books);
        EXPECT_EQ(ResourceFiles(library.Commentaries()), c.Commentaries);
    }
}

// A Bible whose header promises Strong's numbers it does not hold was left out without a word, and
// its links then said that no such Bible exists: every file left out is named with the reason.
TEST_F(ModuleLibraryTest, FilesLeftOutAreNamedWithTheReason)
{
    Write({{"Modules/KJV.qv5bible", nullptr, true},
           {"Modules/WEB.qv5bible", nullptr, false, "", false, TContent::ByExtension, TDamage::NoStrongs},
           {"Modules/Cut.qv6bible", nullptr, false, "", false, TContent::ByExtension, TDamage::Truncated},
           {"Modules/Sum.qv5book", nullptr, false, "", false, TContent::ByExtension, TDamage::BadHash},
           // One damaged entry record: a text outside the file left the book in, and showing that
           // entry failed every start; a text too long to hold left it out.
           {"Modules/Naves.qv5book", nullptr, false, "", false, TContent::ByExtension, TDamage::EntryOffset},
           {"Modules/Topics.qv5book", nullptr, false, "", false, TContent::ByExtension,
            TDamage::EntryCompressedLength},
           {"Modules/Wide.qv5book", nullptr, false, "", false, TContent::ByExtension,
            TDamage::EntryStoredLength},
           {"User/Notes.qv5cmty", nullptr, false, "", false, TContent::ByExtension, TDamage::EntryOffset},
           {"Modules/Fine.qv5book"},
           {"User/Cut.qv5cmty", nullptr, false, "", false, TContent::ByExtension, TDamage::Truncated},
           // Skipped for their kind, not damaged: no word.
           {"Modules/Notes.qv5book", nullptr, false, "", false, TContent::Commentary}});
    TModuleLibrary library;
    Scan(library);
    EXPECT_EQ(ShortTitles(library.Bibles()), (QStringList{QStringLiteral("KJV"), QStringLiteral("KJVSL")}));
    EXPECT_EQ(ResourceFiles(library.Dictionaries()), QStringList{QStringLiteral("Modules/Fine.qv5book")});
    EXPECT_TRUE(library.Commentaries().empty());
    const QStringList& leftOut = library.LeftOutModules();
    const struct
    {
        const char* File;
        const char* Reason;
    } expected[] = {
        {"Modules/Cut.qv6bible", ""},
        {"Modules/WEB.qv5bible", "declares Strong's numbers but holds no Strong's number list"},
        {"Modules/Naves.qv5book", "the text of entry 0 at offset 4294967295 lies outside the file"},
        {"Modules/Sum.qv5book", ""},
        {"Modules/Topics.qv5book", "the text of entry 0 at offset "},
        {"Modules/Wide.qv5book", "the text of entry 0 would inflate to 4294967295 bytes"},
        {"User/Cut.qv5cmty", ""},
        {"User/Notes.qv5cmty", "the text of entry 0 at offset 4294967295 lies outside the file"},
    };
    ASSERT_EQ(leftOut.size(), std::size(expected)) << leftOut.join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].File);
        EXPECT_TRUE(leftOut[i].contains(FRoot->filePath(QString::fromLatin1(expected[i].File))))
            << leftOut[i].toStdString();
        EXPECT_TRUE(leftOut[i].contains(QString::fromLatin1(expected[i].Reason))) << leftOut[i].toStdString();
        EXPECT_GT(leftOut[i].size(), FRoot->filePath(QString::fromLatin1(expected[i].File)).size() + 8)
            << "a reason follows the name";
    }
    const QString text = LeftOutModulesText(leftOut);
    for (const QString& entry : leftOut)
        EXPECT_TRUE(text.contains(entry));
}

TEST_F(ModuleLibraryTest, AMissingFolderOpensNothing)
{
    TModuleLibrary library;
    library.LoadBibles(Root() + QStringLiteral("/Absent/"));
    library.LoadDictionaries(Root() + QStringLiteral("/Absent"));
    library.LoadCommentaries(QString());
    EXPECT_TRUE(library.Bibles().empty());
    EXPECT_TRUE(library.Dictionaries().empty());
    EXPECT_TRUE(library.Commentaries().empty());
    EXPECT_EQ(library.AllNames().Count(), 0);
}

// --- name lists

TEST_F(ModuleLibraryTest, NameListsHoldEachNameOnceWithItsFirstModule)
{
    Write({{"Modules/KJV.qv5bible", nullptr, true},
           {"Modules/ASV.qv5bible"},
           {"UserModules/Other.qv6bible", "asv"}, // same short title as ASV, later
           {"Modules/A.qv5book", "Naves"},
           {"Modules/B.qv5book", "NAVES"}, // same short title as A.qv5book, later in the folder
           {"User/MHC.qv5cmty"}});
    TModuleLibrary library;
    Scan(library);

    // The twin is in the array but in no name list.
    EXPECT_EQ(ShortTitles(library.Bibles()), (QStringList{"ASV", "KJV", "KJVSL", "asv"}));
    EXPECT_EQ(library.AllModuleFileNames().ToQStringList(),
              (QStringList{"A.qv5book", "ASV.qv5bible", "B.qv5book", "KJV.qv5bible", "MHC.qv5cmty",
                           "Other.qv6bible"}));
    EXPECT_EQ(library.BibleNames().ToQStringList(), (QStringList{"ASV", "KJV"}));
    EXPECT_EQ(library.DictShortNames().ToQStringList(), (QStringList{"Naves"}));
    EXPECT_EQ(library.DictionaryNames().ToQStringList(), (QStringList{"Naves Book"}));
    EXPECT_EQ(library.CommentaryNames().ToQStringList(), (QStringList{"MHC Commentary"}));
    EXPECT_EQ(library.CommentShortNames().ToQStringList(), (QStringList{"MHC"}));
    EXPECT_EQ(library.AllNames().ToQStringList(), (QStringList{"ASV", "ASV Bible", "KJV", "KJV Bible", "MHC",
                                                               "MHC Commentary", "Naves", "Naves Book"}));

    const auto objectOf = [](const TStringList& list, const char* name) {
        return TModuleLibrary::ModuleOf(list, list.IndexOf(QString::fromLatin1(name)));
    };
    const TQVBibleModule* asv = library.Bibles()[0];
    const TQVBibleModule* kjv = library.Bibles()[1];
    EXPECT_EQ(objectOf(library.BibleNames(), "asv"), asv); // the first Bible scanned with the name
    EXPECT_EQ(objectOf(library.AllNames(), "ASV Bible"), asv);
    EXPECT_EQ(objectOf(library.AllModuleFileNames(), "KJV.qv5bible"), kjv);
    EXPECT_EQ(objectOf(library.DictShortNames(), "naves"), library.Dictionaries()[0]);
    EXPECT_EQ(Relative(library.Dictionaries()[0]->FileName()), QStringLiteral("Modules/A.qv5book"));
    const void* commentary = library.Commentaries()[0];
    EXPECT_EQ(objectOf(library.CommentShortNames(), "MHC"), commentary);
    EXPECT_EQ(objectOf(library.AllNames(), "MHC Commentary"), commentary);
    EXPECT_EQ(library.ModuleNum(objectOf(library.AllNames(), "MHC")), 0);
}

// --- ordering and special modules

struct TBibleOrderCase
{
    const char* Name;
    std::vector<TFixtureModule> Files;
    QStringList Order; ///< "file short-title"
};

TEST_F(ModuleLibraryTest, BiblesSortByShortTitleWithTheKJVAndItsTwinFirst)
{
    const TBibleOrderCase cases[] = {
        // Files named so that the scan meets NKJ, KJV (and its twin), ASV, AKJ, esv.
        {"KJV to 0, KJVSL to 1, the rest by code units",
         {{"Modules/1.qv6bible", "NKJ"},
          {"Modules/2.qv6bible", "KJV", true},
          {"Modules/3.qv6bible", "ASV"},
          {"Modules/4.qv6bible", "AKJ"},
          {"Modules/5.qv6bible", "esv"}},
         {"Modules/2.qv6bible KJV", "Modules/2.qv6bible KJVSL", "Modules/4.qv6bible AKJ",
          "Modules/3.qv6bible ASV", "Modules/1.qv6bible NKJ", "Modules/5.qv6bible esv"}},
        {"exactly the KJV and its twin",
         {{"Modules/KJV.qv5bible", nullptr, true}},
         {"Modules/KJV.qv5bible KJV", "Modules/KJV.qv5bible KJVSL"}},
        {"a KJV without Strong's numbers",
         {{"Modules/KJV.qv5bible"}, {"Modules/ASV.qv5bible"}, {"Modules/AKJ.qv5bible"}},
         {"Modules/KJV.qv5bible KJV", "Modules/AKJ.qv5bible AKJ", "Modules/ASV.qv5bible ASV"}},
        // Equal short titles keep their scan order.
        {"stable for equal titles",
         {{"Modules/KJV.qv5bible"}, {"Modules/B.qv5bible", "ASV"}, {"UserModules/A.qv5bible", "ASV"}},
         {"Modules/KJV.qv5bible KJV", "Modules/B.qv5bible ASV", "UserModules/A.qv5bible ASV"}},
        // Two KJVs (version 5 in the program's folder, version 6 in the user folder): the one the
        // program starts from, the first scanned, goes first with its own twin.
        {"two KJVs",
         {{"Modules/KJV.qv5bible", nullptr, true},
          {"UserModules/KJV.qv6bible", nullptr, true},
          {"Modules/ASV.qv5bible"}},
         {"Modules/KJV.qv5bible KJV", "Modules/KJV.qv5bible KJVSL", "Modules/ASV.qv5bible ASV",
          "UserModules/KJV.qv6bible KJV", "UserModules/KJV.qv6bible KJVSL"}},
    };
    for (const TBibleOrderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NewRoot();
        Write(c.Files);
        TModuleLibrary library;
        ScanAndOrder(library);
        EXPECT_EQ(BibleFiles(library), c.Order);
        ASSERT_NE(library.KJVBible(), nullptr);
        EXPECT_EQ(library.Bibles()[0], library.KJVBible());
        if (library.KJVSLBible()) {
            EXPECT_EQ(library.Bibles()[1], library.KJVSLBible());
            EXPECT_TRUE(library.KJVSLBible()->ShowStrongs());
            EXPECT_EQ(library.KJVSLBible()->Title(), QStringLiteral("KJV Bible with Strong's Links"));
            EXPECT_EQ(library.KJVSLBible()->FileName(), library.KJVBible()->FileName());
            EXPECT_FALSE(library.KJVBible()->ShowStrongs());
            // The twin reads its Bible's file: the vocabulary is sorted once for both, and the verse
            // texts a scan of either keeps serve both.
            EXPECT_EQ(library.KJVSLBible()->WordList(), library.KJVBible()->WordList());
            EXPECT_EQ(&library.KJVSLBible()->KeptVerseTexts(), &library.KJVBible()->KeptVerseTexts());
        }
    }
}

TEST_F(ModuleLibraryTest, FindKJVBibleTakesTheFirstExactKJVInScanOrder)
{
    Write({{"Modules/A.qv5bible", "kjv"},
           {"Modules/B.qv5bible", "KJVA"},
           {"Modules/C.qv5bible", "KJV"},
           {"UserModules/D.qv5bible", "KJV"}});
    TModuleLibrary library;
    Scan(library);
    ASSERT_NE(library.FindKJVBible(), nullptr);
    EXPECT_EQ(Relative(library.KJVBible()->FileName()), QStringLiteral("Modules/C.qv5bible"));

    TModuleLibrary none;
    none.LoadBibles(Folder("User"));
    EXPECT_EQ(none.FindKJVBible(), nullptr);
}

TEST_F(ModuleLibraryTest, BooksAndCommentariesSortByShortTitleWithAsciiLettersLowered)
{
    // A to Z lowered only: "_x" (0x5F) comes before "a"; a full upper-casing would put it after "B".
    Write({{"Modules/beta.qv5book"},
           {"Modules/Alpha.qv5book"},
           {"Modules/alpha2.qv5book"},
           {"User/_x.qv5book"},
           {"Modules/Z.qv5cmty", "Zed"},
           {"Modules/Y.qv5cmty", "apple"},
           {"Modules/X.qv5cmty", "Apple"}});
    TModuleLibrary library;
    ScanAndOrder(library);
    EXPECT_EQ(ResourceShortTitles(library.Dictionaries()), (QStringList{"_x", "Alpha", "alpha2", "beta"}));
    // "Apple" and "apple" are equal keys: scan order (X before Y in the folder listing) stays.
    EXPECT_EQ(ResourceShortTitles(library.Commentaries()), (QStringList{"Apple", "apple", "Zed"}));
}

TEST_F(ModuleLibraryTest, SpecialBooksAreTheLastInSortedOrderCarryingTheirIds)
{
    // A.qv5book is scanned first but sorts last: it is the Hebrew lexicon.
    Write({{"Modules/A.qv5book", "ZHeb", false, "StrHeb"},
           {"Modules/B.qv5book", "AHeb", false, "StrHeb"},
           {"Modules/C.qv5book", "Grk", false, "StrGrk"},
           {"Modules/D.qv5book", "Low", false, "strgrk"}, // ids are compared exactly
           {"User/E.qv5book", "WAJ", false, "W-AJ"},
           {"User/F.qv5book", "WKZ", false, "W-KZ"}});
    TModuleLibrary library;
    ScanAndOrder(library);
    ASSERT_NE(library.HebLex(), nullptr);
    EXPECT_EQ(library.HebLex()->ShortTitle(), QStringLiteral("ZHeb"));
    ASSERT_NE(library.GrkLex(), nullptr);
    EXPECT_EQ(library.GrkLex()->ShortTitle(), QStringLiteral("Grk"));
    ASSERT_NE(library.WebAJ(), nullptr);
    EXPECT_EQ(library.WebAJ()->ShortTitle(), QStringLiteral("WAJ"));
    ASSERT_NE(library.WebKZ(), nullptr);
    EXPECT_EQ(library.WebKZ()->ShortTitle(), QStringLiteral("WKZ"));

    TModuleLibrary none;
    none.LoadDictionaries(Folder("User"));
    none.OrderDictionaries();
    EXPECT_EQ(none.HebLex(), nullptr);
    EXPECT_EQ(none.GrkLex(), nullptr);
}

TEST_F(ModuleLibraryTest, EditCommentariesAreTheUserCommentariesInArrayOrder)
{
    Write({{"Modules/MHC.qv5cmty"},
           {"UserModules/Zeta.qv5cmty", nullptr, false, "USERMOD", true},
           {"UserModules/Mine.qv5cmty", nullptr, false, "USERMOD", true}});
    TModuleLibrary library;
    ScanAndOrder(library);
    EXPECT_EQ(ResourceShortTitles(library.Commentaries()), (QStringList{"MHC", "Mine", "Zeta"}));
    EXPECT_EQ(ResourceShortTitles(library.EditCommentaries()), (QStringList{"Mine", "Zeta"}));
    EXPECT_EQ(library.EditCommentaries()[0], library.Commentaries()[1]);
    // Ordering again after a change collects them anew, not twice.
    library.OrderCommentaries();
    EXPECT_EQ(library.EditCommentaries().size(), 2u);
}

// --- tab and link flags

TEST_F(ModuleLibraryTest, TabAndLinkFlagsFollowTheSettingsLists)
{
    Write({{"Modules/KJV.qv5bible", nullptr, true},
           {"Modules/ASV.qv5bible"},
           {"Modules/WEB.qv5bible"},
           {"Modules/Naves.qv5book"},
           {"Modules/StrHeb.qv5book"},
           {"Modules/MHC.qv5cmty"},
           {"Modules/TSK.qv5cmty"}});
    TModuleLibrary library;
    ScanAndOrder(library);
    // Case-sensitive lists: the flags still ignore case.
    TStringList hidden{"kjv", "asv", "kjvsl", "naves", "strheb", "tsk"};
    hidden.SetCaseSensitive(true);
    TStringList excluded{"NAVES", "mhc"};
    excluded.SetCaseSensitive(true);
    library.ApplyTabAndLinkFlags(hidden, excluded);

    std::vector<std::pair<QString, bool>> bibleTabs;
    for (const TQVBibleModule* bible : library.Bibles())
        bibleTabs.emplace_back(bible->ShortTitle(), bible->ShowTab());
    // The KJV always shows its tab; its twin is hidden like any other Bible.
    EXPECT_EQ(bibleTabs, (std::vector<std::pair<QString, bool>>{
                             {"KJV", true}, {"KJVSL", false}, {"ASV", false}, {"WEB", true}}));

    // Every book hidden: the first one shows its tab after all.
    ASSERT_EQ(ResourceShortTitles(library.Dictionaries()), (QStringList{"Naves", "StrHeb"}));
    EXPECT_TRUE(library.Dictionaries()[0]->ShowTab());
    EXPECT_FALSE(library.Dictionaries()[1]->ShowTab());
    EXPECT_FALSE(library.Dictionaries()[0]->Link());
    EXPECT_TRUE(library.Dictionaries()[1]->Link());

    ASSERT_EQ(ResourceShortTitles(library.Commentaries()), (QStringList{"MHC", "TSK"}));
    EXPECT_TRUE(library.Commentaries()[0]->ShowTab());
    EXPECT_FALSE(library.Commentaries()[1]->ShowTab());
    EXPECT_FALSE(library.Commentaries()[0]->Link());
    EXPECT_TRUE(library.Commentaries()[1]->Link());

    // Emptied lists show and link everything again.
    library.ApplyTabAndLinkFlags(TStringList(), TStringList());
    for (const TQVBibleModule* bible : library.Bibles())
        EXPECT_TRUE(bible->ShowTab());
    for (const TQVDictionaryModule* book : library.Dictionaries())
        EXPECT_TRUE(book->ShowTab() && book->Link());
    for (const TQVCommentaryModule* commentary : library.Commentaries())
        EXPECT_TRUE(commentary->ShowTab() && commentary->Link());
}

// --- ModuleNum

TEST_F(ModuleLibraryTest, ModuleNumIsTheIndexInTheModulesOwnArray)
{
    Write({{"Modules/KJV.qv5bible", nullptr, true},
           {"Modules/Naves.qv5book"},
           {"Modules/Alpha.qv5book"},
           {"Modules/MHC.qv5cmty"},
           {"Modules/Beta.qv5cmty"}});
    TModuleLibrary library;
    ScanAndOrder(library);
    ASSERT_EQ(library.Commentaries().size(), 2u);
    ASSERT_EQ(library.Dictionaries().size(), 2u);
    EXPECT_EQ(library.ModuleNum(library.Bibles()[1]), 1);
    EXPECT_EQ(library.ModuleNum(library.Commentaries()[1]), 1);
    EXPECT_EQ(library.ModuleNum(static_cast<const TQVDictionaryModule*>(library.Commentaries()[0])), 0);
    EXPECT_EQ(library.ModuleNum(library.Dictionaries()[1]), 1);

    // The same file opened outside the library is another object.
    const TQVDictionaryModule foreign(Folder("Modules") + QStringLiteral("Naves.qv5book"));
    EXPECT_EQ(library.ModuleNum(&foreign), -1);
    EXPECT_EQ(library.ModuleNum(nullptr), -1);
    const int notAModule = 0;
    EXPECT_EQ(library.ModuleNum(&notAModule), -1);
}

// --- user modules removed and renamed

namespace {

/// Every name the seven lists hold, each list's items joined, to compare before and after a change.
QStringList NameLists(const TModuleLibrary& library)
{
    QStringList out;
    for (const TStringList* list : {&library.AllModuleFileNames(), &library.BibleNames(), &library.DictionaryNames(),
                                    &library.DictShortNames(), &library.CommentaryNames(),
                                    &library.CommentShortNames(), &library.AllNames()})
        out << list->ToQStringList().join(QLatin1Char('|'));
    return out;
}

struct TUserModuleCase
{
    const char* Name;
    bool Commentary;
};

const TUserModuleCase kUserModuleCases[] = {{"commentary", true}, {"book", false}};

} // namespace

TEST_F(ModuleLibraryTest, RemovingAUserModuleTakesItOutOfEveryListAndReleasesItsFile)
{
    for (const TUserModuleCase& c : kUserModuleCases) {
        NewRoot();
        Write({{"Modules/KJV.qv5bible", nullptr, true},
               {"Modules/Naves.qv5book"},
               {"Modules/MHC.qv5cmty"},
               {"UserModules/Mine.qv5book", nullptr, false, "USERMOD", true},
               {"UserModules/Mine2.qv5cmty", nullptr, false, "USERMOD", true},
               {"UserModules/Zeta.qv5cmty", nullptr, false, "USERMOD", true}});
        TModuleLibrary library;
        ScanAndOrder(library);
        TQVDictionaryModule* module = c.Commentary ? static_cast<TQVDictionaryModule*>(library.Commentaries()[1])
                                                   : library.Dictionaries()[0];
        ASSERT_EQ(module->ShortTitle(), c.Commentary ? QStringLiteral("Mine2") : QStringLiteral("Mine")) << c.Name;
        const QString file = module->FileName();
        const QString title = module->Title();
        const QString shortTitle = module->ShortTitle();

        ASSERT_TRUE(library.RemoveModule(module)) << c.Name;
        for (const QString& list : NameLists(library))
            for (const QString& name : list.split(QLatin1Char('|')))
                EXPECT_TRUE(name != title && name != shortTitle && name != shortTitle + QStringLiteral(".qv5book") &&
                            name != shortTitle + QStringLiteral(".qv5cmty"))
                    << c.Name << ": " << name.toStdString();
        EXPECT_EQ(library.ModuleNum(module), -1) << c.Name;
        if (c.Commentary) {
            EXPECT_EQ(ResourceShortTitles(library.Commentaries()), (QStringList{"MHC", "Zeta"}));
            EXPECT_EQ(ResourceShortTitles(library.EditCommentaries()), (QStringList{"Zeta"}));
        } else {
            EXPECT_EQ(ResourceShortTitles(library.Dictionaries()), (QStringList{"Naves"}));
        }
        // The others keep their names; the released file can go at once.
        EXPECT_GE(library.CommentShortNames().IndexOf(QStringLiteral("Zeta")), 0) << c.Name;
        EXPECT_GE(library.DictShortNames().IndexOf(QStringLiteral("Naves")), 0) << c.Name;
        EXPECT_TRUE(QFile::remove(file)) << c.Name;
        // A second removal, or a module the library does not hold, changes nothing.
        const QStringList before = NameLists(library);
        EXPECT_FALSE(library.RemoveModule(module)) << c.Name;
        EXPECT_FALSE(library.RemoveModule(nullptr)) << c.Name;
        EXPECT_EQ(NameLists(library), before) << c.Name;
    }
}

TEST_F(ModuleLibraryTest, ARenamedModuleTakesItsNewNamesAndPlaceAndAFailedOneKeepsItsOld)
{
    for (const TUserModuleCase& c : kUserModuleCases) {
        NewRoot();
        const char* extension = c.Commentary ? ".qv5cmty" : ".qv5book";
        Write({{"Modules/KJV.qv5bible", nullptr, true},
               {"Modules/Naves.qv5book"},
               {"Modules/MHC.qv5cmty"},
               {c.Commentary ? "UserModules/Zeta.qv5cmty" : "UserModules/Zeta.qv5book", nullptr, false, "USERMOD",
                true}});
        TModuleLibrary library;
        ScanAndOrder(library);
        const auto find = [&]() -> TQVDictionaryModule* {
            if (c.Commentary)
                return library.Commentaries().back();
            return library.Dictionaries().back();
        };
        TQVDictionaryModule* module = find();
        ASSERT_EQ(module->ShortTitle(), QStringLiteral("Zeta")) << c.Name;

        // A file of the new name in the way: the rename fails and the module keeps its names.
        const QString blocker = Folder("UserModules") + QStringLiteral("Taken") + QLatin1String(extension);
        BibleFixture::WriteBytes(Folder("UserModules"), QByteArray("not a module"),
                                 QStringLiteral("Taken") + QLatin1String(extension));
        const QStringList before = NameLists(library);
        EXPECT_ANY_THROW(module->RenameModule(QStringLiteral("Taken Notes"), QStringLiteral("Taken")));
        library.ModuleRenamed(module);
        EXPECT_EQ(NameLists(library), before) << c.Name;
        ASSERT_TRUE(QFile::remove(blocker));

        ASSERT_TRUE(module->RenameModule(QStringLiteral("Alpha Notes"), QStringLiteral("alpha")));
        library.ModuleRenamed(module);
        EXPECT_GE(library.AllModuleFileNames().IndexOf(QStringLiteral("alpha") + QLatin1String(extension)), 0);
        EXPECT_LT(library.AllModuleFileNames().IndexOf(QStringLiteral("Zeta") + QLatin1String(extension)), 0);
        const TStringList& titles = c.Commentary ? library.CommentaryNames() : library.DictionaryNames();
        const TStringList& shortTitles = c.Commentary ? library.CommentShortNames() : library.DictShortNames();
        EXPECT_GE(titles.IndexOf(QStringLiteral("Alpha Notes")), 0) << c.Name;
        EXPECT_LT(titles.IndexOf(QStringLiteral("Zeta Commentary")), 0) << c.Name;
        EXPECT_EQ(TModuleLibrary::ModuleOf(shortTitles, shortTitles.IndexOf(QStringLiteral("alpha"))),
                  c.Commentary ? static_cast<const void*>(static_cast<TQVCommentaryModule*>(module))
                               : static_cast<const void*>(module));
        EXPECT_LT(shortTitles.IndexOf(QStringLiteral("Zeta")), 0) << c.Name;
        EXPECT_GE(library.AllNames().IndexOf(QStringLiteral("Alpha Notes")), 0) << c.Name;
        // Sorted by the lowered short title: "alpha" comes before the two others now.
        if (c.Commentary) {
            EXPECT_EQ(ResourceShortTitles(library.Commentaries()), (QStringList{"alpha", "MHC"}));
            EXPECT_EQ(ResourceShortTitles(library.EditCommentaries()), (QStringList{"alpha"}));
        } else {
            EXPECT_EQ(ResourceShortTitles(library.Dictionaries()), (QStringList{"alpha", "Naves"}));
        }
    }
}

// --- the default library

TEST_F(ModuleLibraryTest, TheDefaultLibraryScansAsTheProgramStartsIt)
{
    const QString app = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR) + QLatin1Char('/');
    if (!QFileInfo::exists(app + QStringLiteral("Modules/KJV.qv5bible")))
        GTEST_SKIP() << "no default library (build the target orrindel_default_library)";
    TModuleLibrary library;
    library.LoadBibles(app + QStringLiteral("Modules/"));
    library.LoadBibles(Folder("UserModules"));
    ASSERT_NE(library.FindKJVBible(), nullptr);
    library.OrderBibles();
    for (const QString& folder :
         {app + QStringLiteral("Modules/"), app + QStringLiteral("User/"), Folder("UserModules")})
        library.LoadDictionaries(folder);
    library.OrderDictionaries();
    for (const QString& folder :
         {app + QStringLiteral("Modules/"), app + QStringLiteral("User/"), Folder("UserModules")})
        library.LoadCommentaries(folder);
    library.OrderCommentaries();
    library.ApplyTabAndLinkFlags(TStringList(), TStringList());
    EXPECT_TRUE(library.LeftOutModules().isEmpty())
        << library.LeftOutModules().join(QLatin1Char('\n')).toStdString();

    const QStringList bibles = ShortTitles(library.Bibles());
    ASSERT_GE(bibles.size(), 3);
    EXPECT_EQ(bibles.mid(0, 2), (QStringList{"KJV", "KJVSL"}));
    EXPECT_TRUE(bibles.contains(QStringLiteral("WEB")));
    EXPECT_EQ(library.KJVSLBible(), library.Bibles()[1]);
    EXPECT_TRUE(library.KJVSLBible()->ShowStrongs());
    ASSERT_NE(library.HebLex(), nullptr);
    EXPECT_EQ(library.HebLex()->InternalID(), QStringLiteral("StrHeb"));
    ASSERT_NE(library.GrkLex(), nullptr);
    EXPECT_EQ(library.GrkLex()->InternalID(), QStringLiteral("StrGrk"));
    EXPECT_EQ(library.WebAJ(), nullptr);
    EXPECT_TRUE(ResourceShortTitles(library.Dictionaries()).contains(QStringLiteral("Naves")));
    EXPECT_EQ(ResourceShortTitles(library.Commentaries()), (QStringList{"MHCC"}));
    EXPECT_TRUE(library.EditCommentaries().empty());
    EXPECT_EQ(library.AllModuleFileNames().IndexOf(QStringLiteral("KJV.qv5bible")) >= 0, true);
    EXPECT_EQ(library.ModuleNum(library.HebLex()),
              int(std::find(library.Dictionaries().begin(), library.Dictionaries().end(), library.HebLex()) -
                  library.Dictionaries().begin()));
}

} // namespace
