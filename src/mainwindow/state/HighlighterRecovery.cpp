#include "mainwindow/state/HighlighterRecovery.h"

#include "platform/AtomicFileWriter.h"
#include "platform/FileKind.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/highlighter/HighlighterFile.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

QString HighlighterUnreadableMessage(const QString& FileName, const QString& Reason)
{
    return QStringLiteral("The highlighting data file \"") + FileName +
           QStringLiteral("\" cannot be read (") + Reason +
           QStringLiteral(
               "). Highlighting is switched off until Orrindel is started again, so that the file is "
               "left as it is.");
}

QString HighlighterSetAsideMessage(const QString& CorruptFileName)
{
    return QStringLiteral("The highlighting data file appears to be corrupt. To avoid further problems, "
                          "this file has been renamed to \"") +
           CorruptFileName + QStringLiteral("\", and the highlighter has been reset.");
}

QString HighlighterNotSetAsideMessage(const QString& FileName, const QString& Reason)
{
    return QStringLiteral("The highlighting data file \"") + FileName +
           QStringLiteral("\" appears to be corrupt and could not be renamed (") + Reason +
           QStringLiteral("). Highlighting is switched off until Orrindel is started again, so that the "
                          "file is left as it is.");
}

THighlighterLoad LoadUserHighlights(TBibleHighlighter& Highlighter,
                                    const std::function<void(const QString&)>& ShowMessage)
{
    const QString fileName = Highlighter.FileName();
    // A file that is no regular file (a named pipe would hold the start, a link to a device would be
    // read without end), too large to be ours, or that does not open (no permission) is not damaged:
    // it stays.
    const TRegularFileRead read = ReadRegularFile(fileName, kMaxHighlighterFileSize);
    if (read.Result == TRegularFileRead::TResult::rfMissing)
        return THighlighterLoad::hlNoFile;
    if (!read) {
        ShowMessage(HighlighterUnreadableMessage(fileName, read.Why));
        return THighlighterLoad::hlUnreadable;
    }
    try {
        Highlighter.LoadFromBytes(read.Bytes, fileName);
        return THighlighterLoad::hlLoaded;
    } catch (const std::exception&) {
        // Any failure counts: the file is the user's, and a start that fails on it every time is
        // worse than starting with empty highlights.
    }
    Highlighter.Clear();
    QString why;
    const QString corrupt = SetFileAside(fileName, QStringLiteral(".corrupt"), &why);
    if (!corrupt.isEmpty()) {
        ShowMessage(HighlighterSetAsideMessage(corrupt));
        return THighlighterLoad::hlSetAside;
    }
    ShowMessage(HighlighterNotSetAsideMessage(fileName, why));
    return THighlighterLoad::hlSetAsideFailed;
}
