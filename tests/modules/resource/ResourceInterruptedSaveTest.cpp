// A save of a user module stopped at each of its steps (an injected failure standing for a crash,
// a full disk or a failing rename): at that moment the module's name holds the old module or the
// new one, complete and readable; after the failure it holds exactly the old file, nothing is left
// beside it, and the object reads the old module and edits again.
#include "fixtures/ResourceFixture.h"

#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <set>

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

} // namespace
