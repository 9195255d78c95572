// A module file that cannot be read at all: every reader names the file and says why, in the
// system's words where the system gives the reason.
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "support/ExceptionMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

TEST(ModuleFileMessages, PathsThatCannotBeReadNameTheFileAndTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString unreadable = dir.filePath(QStringLiteral("unreadable"));
    for (const QString& path : {empty, unreadable}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (path == unreadable)
            file.write(QByteArray(1000, 'x'));
    }
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));

    struct Reader
    {
        const char* Name;
        std::function<void(const QString&)> Open;
        /// What a missing file gives: the readers of modules check for it first.
        bool ChecksExistence;
    };
    const Reader readers[] = {
        {"Bible", [](const QString& p) { TQVBibleModule m(p); }, true},
        {"book", [](const QString& p) { TQVDictionaryModule m(p); }, true},
        {"commentary", [](const QString& p) { TQVCommentaryModule m(p); }, true},
        {"Strong's data", [](const QString& p) { TQVStrongsDataModule m(p); }, false},
    };
    struct Path
    {
        const char* Name;
        QString Path;
        QString Expected;
    };
    const Path paths[] = {
        {"directory", folder, QStringLiteral("Failed to open %1 (21: Is a directory)").arg(folder)},
        {"empty", empty, QStringLiteral("File mapping failed on %1 (the file is empty)").arg(empty)},
        {"unreadable", unreadable,
         QStringLiteral("Failed to open %1 (13: Permission denied)").arg(unreadable)},
    };
    for (const Reader& r : readers) {
        EXPECT_EQ(MessageOf([&] { r.Open(missing); }).toStdString(),
                  (r.ChecksExistence
                       ? missing + QStringLiteral(" does not exist.")
                       : QStringLiteral("Failed to open %1 (2: No such file or directory)").arg(missing))
                      .toStdString())
            << r.Name;
        for (const Path& p : paths) {
            // The superuser reads any file.
            if (p.Path == unreadable && ::geteuid() == 0)
                continue;
            EXPECT_EQ(MessageOf([&] { r.Open(p.Path); }).toStdString(), p.Expected.toStdString())
                << r.Name << ", " << p.Name;
        }
    }
}

} // namespace
