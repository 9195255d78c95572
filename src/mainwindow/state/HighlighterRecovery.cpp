#include "mainwindow/state/HighlighterRecovery.h"

#include "render/highlighter/BibleHighlighter.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

QString CorruptHighlighterFileName(const QString& FileName)
{
    return FileName + QStringLiteral(".corrupt");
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
    if (!QFileInfo::exists(fileName))
        return THighlighterLoad::hlNoFile;
    try {
        Highlighter.LoadFromFile();
        return THighlighterLoad::hlLoaded;
    } catch (const std::exception&) {
        // Any failure counts: the file is the user's, and a start that fails on it every time is
        // worse than starting with empty highlights.
    }
    Highlighter.Clear();
    const QString corrupt = CorruptHighlighterFileName(fileName);
    if (QFileInfo::exists(corrupt))
        QFile::remove(corrupt);
    QFile file(fileName);
    if (file.rename(corrupt)) {
        ShowMessage(HighlighterSetAsideMessage(corrupt));
        return THighlighterLoad::hlSetAside;
    }
    ShowMessage(HighlighterNotSetAsideMessage(fileName, file.errorString()));
    return THighlighterLoad::hlSetAsideFailed;
}
