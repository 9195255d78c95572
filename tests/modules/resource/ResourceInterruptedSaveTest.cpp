// A save of a user module stopped at each of its steps (an injected failure standing for a crash,
// a full disk or a failing rename): at that moment the module's name holds the old module or the
// new one, complete and readable; after the failure it holds exactly the old file, nothing is left
// beside it, and the object reads the old module and edits again. What a killed save leaves beside
// the module goes with the module's next save, and nothing else does.
#include "fixtures/ResourceFixture.h"

#include "modules/common/TryFileAccessRoutines.h"
#include "modules/resource/ModuleFileSwap.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ctime>
#include <functional>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace ResourceFixture;

namespace {

const QString kInjected = QStringLiteral("injected failure");

/// Removes the hook however the test ends.
struct TStepHookGuard
{
    explicit TStepHookGuard(TModuleSaveStepHook hook) { SetModuleSaveStepHook(std::move(hook)); }
    ~TStepHookGuard() { SetModuleSaveStepHook({}); }
};

class ResourceInterruptedSave : public ::testing::Test, public TResourceTestBase
{
protected:
    struct TStart
    {
        QString Path;
        std::unique_ptr<TQVDictionaryModule> Module;
    };

    /// A fresh module "Mine" in `folder`.
    TStart Start(const QString& folder, bool commentary, bool sorted, const TStringList& entries)
    {
        const QString path = BuildMine(folder, commentary, entries, sorted, Bible.get());
        return TStart{path, OpenModule(path, commentary)};
    }
};

/// The module files directly in `folder`.
QStringList ModuleFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.qv5book"), QStringLiteral("*.qv5cmty")}, QDir::Files,
                                  QDir::Name);
}

TEST_F(ResourceInterruptedSave, EveryStepLeavesTheOldOrTheNewModule)
{
    using TEdit = std::function<void(TQVDictionaryModule&)>;
    const TStringList book = Entries({{"Alpha", "<p>first <scripref>Gen 1:1</scripref></p>"},
                                      {"Beta", "second words"},
                                      {"Gamma", "third words"}});
    const TStringList unordered = Entries({{"Gamma", "third words"}, {"Alpha", "first"}, {"Beta", "second"}});
    const TStringList commentary = Entries({{"Gen 1:1", "on the beginning"}, {"John 3:16", "on love"}});
    const TQVBibleModule* bible = Bible.get();
    struct Case
    {
        const char* name;
        bool commentary;
        bool sorted;
        const TStringList& start;
        TEdit edit;
        bool allSteps; ///< the save goes through every step of TModuleSaveStep
    };
    const Case cases[] = {
        {"save entry", false, true, book, [](auto& m) { m.SaveEntry("<p>new words</p>", 1, nullptr); }, true},
        {"new entry in place", false, true, book, [](auto& m) { m.CreateNewEntry("Delta"); }, true},
        {"new entry by rebuild", false, false, unordered, [](auto& m) { m.CreateNewEntry("Delta"); }, true},
        {"delete entry", false, true, book, [](auto& m) { m.DeleteEntry(0); }, true},
        {"rename entry", false, true, book, [](auto& m) { m.RenameEntry(0, "Omega"); }, true},
        {"commentary save", true, true, commentary, [bible](auto& m) { m.SaveEntry("light", 2, bible); },
         true},
        {"rename module", false, true, book, [](auto& m) { m.RenameModule("New Title", "Mine"); }, true},
        {"rename module and file", false, true, book, [](auto& m) { m.RenameModule("New Title", "Yours"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new module, from an uninterrupted save; and every step that save goes through.
        std::string expectedNew;
        std::set<TModuleSaveStep> steps;
        {
            QTemporaryDir folder;
            TStart start = Start(folder.path(), c.commentary, c.sorted, c.start);
            const TStepHookGuard hook([&steps](TModuleSaveStep step) { steps.insert(step); });
            c.edit(*start.Module);
            expectedNew = DescribeModule(*start.Module);
        }
        if (c.allSteps) {
            EXPECT_EQ(steps.size(), std::size_t(TModuleSaveStep::mssReopened) + 1);
        }

        int failAt = 1;
        for (;; ++failAt) {
            SCOPED_TRACE(failAt);
            QTemporaryDir folder;
            TStart start = Start(folder.path(), c.commentary, c.sorted, c.start);
            const QByteArray oldBytes = ReadFileBytes(start.Path);
            const std::string oldModule = DescribeModule(*start.Module);
            const QStringList oldContents = FolderContents(folder.path());
            int reached = 0;
            {
                const TStepHookGuard hook([&](TModuleSaveStep) {
                    if (++reached != failAt)
                        return;
                    // A crash here leaves every module file complete: the old one or the new one.
                    const QStringList files = ModuleFiles(folder.path());
                    EXPECT_FALSE(files.isEmpty());
                    for (const QString& file : files) {
                        const QString path = QDir(folder.path()).filePath(file);
                        if (ReadFileBytes(path) != oldBytes) {
                            EXPECT_EQ(DescribeModuleFile(path), expectedNew) << file.toStdString();
                        }
                    }
                    throw Exception(kInjected);
                });
                const QString message = MessageOf([&] { c.edit(*start.Module); });
                if (reached < failAt) {
                    EXPECT_EQ(message, QStringLiteral("<no exception>"));
                    break;
                }
                EXPECT_EQ(message, kInjected);
            }
            // The failed save left exactly the old module, which the object reads again.
            EXPECT_FALSE(start.Module->Modifying());
            EXPECT_EQ(FolderContents(folder.path()), oldContents);
            EXPECT_EQ(ReadFileBytes(start.Path), oldBytes);
            EXPECT_EQ(start.Module->FileName(), start.Path);
            EXPECT_EQ(DescribeModule(*start.Module), oldModule);
            // And the object edits again.
            c.edit(*start.Module);
            EXPECT_EQ(DescribeModule(*start.Module), expectedNew);
        }
        // Every save writes a file, swaps it in and reopens it; a rebuild also builds beforehand.
        EXPECT_GE(failAt, 9);
    }
}

/// Every name under `folder` (files, links and folders; subfolders' names relative to `folder`),
/// each with whether it is a folder.
std::map<QString, bool> TreeContents(const QString& folder)
{
    std::map<QString, bool> names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        names[QDir(folder).relativeFilePath(path)] = it.fileInfo().isDir() && !it.fileInfo().isSymLink();
    }
    return names;
}

QStringList NamesOf(const std::map<QString, bool>& tree)
{
    QStringList names;
    for (const auto& [name, isFolder] : tree)
        names << name;
    return names;
}

/// Gives what `path` names (a link itself, not its target) the modification time `seconds` ago.
void SetModifiedAgo(const QString& path, int seconds)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

TEST_F(ResourceInterruptedSave, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    using TEdit = std::function<void(TQVDictionaryModule&)>;
    const TStringList book = Entries({{"Alpha", "first"}, {"Beta", "second"}});
    const TStringList unordered = Entries({{"Gamma", "third"}, {"Alpha", "first"}});
    const TStringList commentary = Entries({{"Gen 1:1", "on the beginning"}});
    const TQVBibleModule* bible = Bible.get();
    struct Case
    {
        const char* name;
        bool commentary;
        bool sorted;
        const TStringList& start;
        TEdit edit;
    };
    const Case cases[] = {
        {"save entry", false, true, book, [](auto& m) { m.SaveEntry("new words", 1, nullptr); }},
        {"new entry by rebuild", false, false, unordered, [](auto& m) { m.CreateNewEntry("Delta"); }},
        {"rename module", false, true, book, [](auto& m) { m.RenameModule("New Title", "Mine"); }},
        // The backups of the file under its old name are the module's leftovers too.
        {"rename module and file", false, true, book, [](auto& m) { m.RenameModule("New Title", "Yours"); }},
        {"commentary save", true, true, commentary, [bible](auto& m) { m.SaveEntry("light", 2, bible); }},
        {"commentary rebuild", true, true, commentary,
         [bible](auto& m) {
             m.RebuildModuleFile(Entries({{"Gen 1:2", "waters"}}), bible);
         }},
    };

    // What a kill can leave: every name that a save of "Mine" makes and removes again, from real
    // saves, by kind of module (a book's names are another module's to a commentary).
    std::map<bool, std::map<QString, bool>> leftovers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        TStart start = Start(folder.path(), c.commentary, c.sorted, c.start);
        const std::map<QString, bool> before = TreeContents(folder.path());
        std::map<QString, bool> seen;
        {
            const TStepHookGuard hook([&](TModuleSaveStep) { seen.merge(TreeContents(folder.path())); });
            c.edit(*start.Module);
        }
        const std::map<QString, bool> after = TreeContents(folder.path());
        for (const auto& [name, isFolder] : seen)
            if (!before.count(name) && !after.count(name))
                leftovers[c.commentary][name] = isFolder;
    }
    // Backups and temporary files in the module's folder, and a rebuild's folder with its files.
    const auto shapes = [](const std::map<QString, bool>& names) {
        QStringList shapes;
        for (const auto& [name, isFolder] : names)
            shapes << QString(name).replace(QRegularExpression("[0-9A-F]{32}"), "<GUID>");
        shapes.removeDuplicates();
        shapes.sort();
        return shapes.join(' ').toStdString();
    };
    for (const QString& ext : {QStringLiteral(".qv5book"), QStringLiteral(".qv5cmty")}) {
        QStringList expected = {"<GUID>", "Mine" + ext + ".<GUID>", kRebuildFolderName,
                                kRebuildFolderName + "/<GUID>", kRebuildFolderName + "/Mine" + ext};
        expected.sort();
        EXPECT_EQ(shapes(leftovers[ext == ".qv5cmty"]), expected.join(' ').toStdString());
    }

    for (const Case& c : cases) {
        for (const bool foreignFiles : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (foreignFiles ? ", beside foreign files" : ""));
            QTemporaryDir folder;
            TStart start = Start(folder.path(), c.commentary, c.sorted, c.start);
            const QString file = QFileInfo(start.Path).fileName();
            const QString rebuild = kRebuildFolderName + QLatin1Char('/');
            const QString guid = NewGuidText();
            const QString otherKind =
                c.commentary ? QStringLiteral("Mine.qv5book") : QStringLiteral("Mine.qv5cmty");
            // Names close to ours that no save of this module makes; all old.
            const std::map<QString, bool> foreign = {
                {file + ".notaguid", false},
                {file + "." + guid.toLower(), false},
                {file + "." + guid + ".tmp", false},
                {file + "." + guid.left(31), false},
                {"Other" + file.mid(4) + "." + guid, false}, // another module's backup
                {otherKind + "." + guid, false},             // the other kind's backup
                {guid + ".tmp", false},
                {guid.left(31), false},
                {NewGuidText(), true}, // a folder named like a temporary file
                {kRebuildFolderName, true},
                {rebuild + "Other" + file.mid(4), false}, // another module's rebuilt file
                {rebuild + guid + ".tmp", false},
                {"qvtAb12C", false},      // one character short of a probe
                {"qvtAb12Cd.tmp", false}, // a probe's name with more
            };
            // A link named like a backup, and a temporary file as a save running now would have it.
            const QString link = file + "." + NewGuidText();
            const QString fresh = NewGuidText();

            std::map<QString, bool> planted = leftovers[c.commentary];
            // The empty probe of a temporary-file check, left by a save killed while it checked.
            planted[QStringLiteral("qvtAb12Cd")] = false;
            if (foreignFiles)
                planted.insert(foreign.begin(), foreign.end());
            for (const auto& [name, isFolder] : planted) {
                const QString path = QDir(folder.path()).filePath(name);
                if (isFolder)
                    ASSERT_TRUE(QDir().mkpath(path));
                else
                    WriteFileBytes(path, "left by a killed save");
            }
            if (foreignFiles) {
                ASSERT_TRUE(QFile::link(file + ".notaguid", QDir(folder.path()).filePath(link)));
                planted[link] = false;
            }
            // An hour old, a folder after what it holds.
            for (auto it = planted.rbegin(); it != planted.rend(); ++it)
                SetModifiedAgo(QDir(folder.path()).filePath(it->first), 3600);
            if (foreignFiles)
                WriteFileBytes(QDir(folder.path()).filePath(fresh), "written by a save running now");

            c.edit(*start.Module);
            EXPECT_FALSE(start.Module->Modifying());

            QStringList expected = {QFileInfo(start.Module->FileName()).fileName()};
            if (foreignFiles)
                expected << NamesOf(foreign) << link << fresh;
            expected.sort();
            EXPECT_EQ(NamesOf(TreeContents(folder.path())).join('\n').toStdString(),
                      expected.join('\n').toStdString());
        }
    }
}

} // namespace
