// A save of the highlights stopped at each of its steps (an injected failure standing for a crash, a
// full disk or a failing flush): at every moment the data file's name holds the whole old file or
// the whole new one, and after the failure nothing but the data file is left in the folder.
#include "HighlighterTestSupport.h"

#include "support/ExceptionMessage.h"

#include "modules/common/TryFileAccessRoutines.h"
#include "platform/AtomicFileWriter.h"
#include "render/highlighter/BibleHighlighter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HighlighterTest;

namespace {

/// Removes the hook however the test ends.
struct TStepHookGuard
{
    explicit TStepHookGuard(TAtomicWriteStepHook hook) { SetAtomicWriteStepHook(std::move(hook)); }
    ~TStepHookGuard() { SetAtomicWriteStepHook({}); }
};

struct TInjectedFailure
{
};

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// What the data file holds, read as the program would: "none", "old", "new" or "other".
QString StateOf(const QString& path, const QByteArray& oldBytes, const QByteArray& newBytes)
{
    if (!QFile::exists(path))
        return QStringLiteral("none");
    const QByteArray bytes = ReadWholeFile(path);
    TBibleHighlighter reader(QString{});
    try {
        reader.LoadFromFile(path);
    } catch (const Exception&) {
        return QStringLiteral("unreadable");
    }
    if (bytes == oldBytes)
        return QStringLiteral("old");
    if (bytes == newBytes)
        return QStringLiteral("new");
    return QStringLiteral("other");
}

constexpr TAtomicWriteStep kSteps[] = {TAtomicWriteStep::awsTempCreated, TAtomicWriteStep::awsTempWritten,
                                       TAtomicWriteStep::awsTempSynced, TAtomicWriteStep::awsPlaced,
                                       TAtomicWriteStep::awsFolderSynced};

TEST(HighlighterInterruptedSave, EveryStepLeavesTheOldOrTheNewFile)
{
    for (const bool hadFile : {true, false}) {
        for (const TAtomicWriteStep failAt : kSteps) {
            SCOPED_TRACE(testing::Message()
                         << "old file: " << hadFile << ", failing at step " << int(failAt));
            QTemporaryDir dir;
            const QString path = QDir(dir.path()).filePath(QStringLiteral("Highlighting.qv6hilite"));
            TBibleHighlighter h(QStringLiteral("Default Highlighter"));
            h.SetFileName(path);
            h.SetHighlightingFromSelection(Sel("KJV", 1, {0, 1}), Back(0x00FFFF), kBackgroundPart);
            QByteArray oldBytes;
            if (hadFile) {
                h.WriteToFile();
                oldBytes = ReadWholeFile(path);
            }
            h.SetHighlightingFromSelection(Sel("KJV", 2, {4}), Underline(0xFF), kUnderlinePart);
            TBibleHighlighter expectedNew(QStringLiteral("Default Highlighter"));
            expectedNew.SetHighlightingFromSelection(Sel("KJV", 1, {0, 1}), Back(0x00FFFF), kBackgroundPart);
            expectedNew.SetHighlightingFromSelection(Sel("KJV", 2, {4}), Underline(0xFF), kUnderlinePart);
            QTemporaryDir newDir;
            expectedNew.WriteToFile(QDir(newDir.path()).filePath(QStringLiteral("new")));
            const QByteArray newBytes = ReadWholeFile(QDir(newDir.path()).filePath(QStringLiteral("new")));

            const QString oldState = hadFile ? QStringLiteral("old") : QStringLiteral("none");
            QStringList seen;
            {
                TStepHookGuard guard([&](TAtomicWriteStep step) {
                    // At this moment a crash would leave what the name holds now.
                    seen << StateOf(path, oldBytes, newBytes);
                    if (step == failAt)
                        throw TInjectedFailure{};
                });
                EXPECT_THROW(h.WriteToFile(), TInjectedFailure);
            }
            const bool placed =
                failAt == TAtomicWriteStep::awsPlaced || failAt == TAtomicWriteStep::awsFolderSynced;
            for (qsizetype i = 0; i < seen.size(); ++i)
                EXPECT_EQ(seen[i], i < 3 ? oldState : QStringLiteral("new")) << "at step " << i;
            EXPECT_EQ(StateOf(path, oldBytes, newBytes), placed ? QStringLiteral("new") : oldState);
            QStringList expectedFiles;
            if (hadFile || placed)
                expectedFiles << QStringLiteral("Highlighting.qv6hilite");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expectedFiles)
                << "no temporary file is left";

            // The next save goes through.
            h.WriteToFile();
            EXPECT_EQ(StateOf(path, oldBytes, newBytes), QStringLiteral("new"));
        }
    }
}

TEST(HighlighterInterruptedSave, FailedRenameKeepsOldFileAndNamesTheNewOne)
{
    QTemporaryDir dir;
    // A folder in the data file's place: the rename onto it fails.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Highlighting.qv6hilite"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Highlighting.qv6hilite")));
    TBibleHighlighter h(QStringLiteral("n"));
    h.SetHighlightingFromSelection(Sel("KJV", 1, {0}), Back(1), kBackgroundPart);
    const QString message = MessageOf([&] { h.WriteToFile(path); });
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString tempFile = QDir(dir.path()).filePath(files[0]);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Unable to move the new highlighter data file \"%1\" into "
                                                  "place as \"%2\" (")
                                       .arg(tempFile, path)))
        << message.toStdString();
    TBibleHighlighter back(QString{});
    back.LoadFromFile(tempFile);
    EXPECT_EQ(back.VersionHighlighters(), h.VersionHighlighters())
        << "the new data is whole in the kept file";
}

TEST(HighlighterInterruptedSave, FolderThatTakesNoFile)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("missing"));
    TBibleHighlighter h(QStringLiteral("n"));
    // The message goes on with the system's reason.
    const QString message =
        MessageOf([&] { h.WriteToFile(folder + QStringLiteral("/Highlighting.qv6hilite")); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Unable to create a temporary file in ") + folder +
                                   QStringLiteral(" (")))
        << qPrintable(message);
}

} // namespace
