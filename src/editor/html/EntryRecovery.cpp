#include "editor/html/EntryRecovery.h"

#include "platform/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

const QString kAnnouncedName = QStringLiteral("Announced");
const QString kExtension = QStringLiteral(".html");
/// The most bytes of a file's first line that are read: WriteRecoveryFile's line is far shorter.
constexpr qint64 kMaxHeaderBytes = 4096;

/// `Text` as it may stand in the first line's comment between quotes: one line, no quote, and no
/// "--", which could end the comment.
QString CommentPart(QString Text)
{
    Text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Text.replace(QLatin1Char('"'), QLatin1Char('\''));
    while (Text.contains(QLatin1String("--")))
        Text.replace(QLatin1String("--"), QLatin1String("- -"));
    return Text;
}

QString HeaderLine(const QString& Module, const QString& Entry, const QString& Written)
{
    return QStringLiteral(
               "<!-- Orrindel could not save this text of module \"%1\", entry \"%2\", written %3 -->\r\n")
        .arg(CommentPart(Module), CommentPart(Entry), Written);
}

const QRegularExpression& HeaderPattern()
{
    static const QRegularExpression pattern(QString::fromLatin1(
        R"re(^<!-- Orrindel could not save this text of module "([^"\r\n]*)", entry "([^"\r\n]*)", written (\S+) -->\r?\n?$)re"));
    return pattern;
}

QString AnnouncedKey(const QString& Name, const QString& Written)
{
    return Name + QLatin1Char('\t') + Written;
}

/// The lines of the list "Announced" of `Folder` (name, tab, time written); none when there is none.
QStringList AnnouncedLines(const QString& Folder)
{
    QFile file(QDir(Folder).filePath(kAnnouncedName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QString RecoveryFolder(const QString& SettingsFolder)
{
    return SettingsFolder + QStringLiteral("Recovered/");
}

QString SafeFileNamePart(const QString& Text)
{
    QString safe;
    safe.reserve(Text.size());
    for (const QChar c : Text) {
        const bool unsafe = c.unicode() < 0x20 || c.unicode() == 0x7F ||
                            QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control;
        safe += unsafe ? QLatin1Char('_') : c;
    }
    const auto trimmable = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    qsizetype start = 0, end = safe.size();
    while (start < end && trimmable(safe[start]))
        ++start;
    while (end > start && trimmable(safe[end - 1]))
        --end;
    safe = safe.mid(start, end - start);
    // Cut between characters (never inside a surrogate pair) until the UTF-8 form fits.
    while (safe.toUtf8().size() > kMaxRecoveryNameBytes) {
        safe.chop(1);
        if (!safe.isEmpty() && safe.back().isHighSurrogate())
            safe.chop(1);
    }
    while (!safe.isEmpty() && trimmable(safe.back()))
        safe.chop(1);
    return safe;
}

QString WriteRecoveryFile(const QString& Folder, const QString& Module, const QString& Entry,
                          const QString& Source, const QDateTime& Now)
{
    if (!QDir().mkpath(Folder))
        throw EAtomicWriteError(QStringLiteral("Cannot make the folder %1").arg(Folder));
    QString base = SafeFileNamePart(Module);
    const QString entry = SafeFileNamePart(Entry);
    if (base.isEmpty())
        base = QStringLiteral("Entry");
    if (!entry.isEmpty())
        base += QStringLiteral(" - ") + entry;
    const QDir folder(Folder);
    const QString written = Now.toUTC().toString(Qt::ISODateWithMs);
    return WriteNewFileAtomically(
        [&](int n) {
            return folder.filePath(
                n == 0 ? base + kExtension
                       : QStringLiteral("%1 (%2)%3").arg(base, QString::number(n + 1), kExtension));
        },
        (HeaderLine(Module, Entry, written) + Source).toUtf8());
}

TRecoveredEntry ReadRecoveryHeader(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpressionMatch match =
        HeaderPattern().match(QString::fromUtf8(file.readLine(kMaxHeaderBytes)));
    if (!match.hasMatch())
        return {};
    return TRecoveredEntry{FileName, match.captured(1), match.captured(2), match.captured(3)};
}

QList<TRecoveredEntry> UnannouncedRecoveries(const QString& Folder)
{
    const QStringList told = AnnouncedLines(Folder);
    const QSet<QString> announced(told.begin(), told.end());
    QList<TRecoveredEntry> found;
    const QDir folder(Folder);
    for (const QString& name : folder.entryList({QLatin1Char('*') + kExtension}, QDir::Files, QDir::Name)) {
        TRecoveredEntry entry = ReadRecoveryHeader(folder.filePath(name));
        if (!entry.FileName.isEmpty() && !announced.contains(AnnouncedKey(name, entry.Written)))
            found << entry;
    }
    return found;
}

void MarkRecoveriesAnnounced(const QString& Folder, const QList<TRecoveredEntry>& Told)
{
    const QDir folder(Folder);
    QStringList lines;
    // Files the user removed, or that a later text took the name of, need no line.
    for (const QString& line : AnnouncedLines(Folder)) {
        const QString written = line.section(QLatin1Char('\t'), 1);
        if (!written.isEmpty() &&
            ReadRecoveryHeader(folder.filePath(line.section(QLatin1Char('\t'), 0, 0))).Written == written &&
            !lines.contains(line))
            lines << line;
    }
    for (const TRecoveredEntry& entry : Told) {
        const QString line = AnnouncedKey(QFileInfo(entry.FileName).fileName(), entry.Written);
        if (!lines.contains(line))
            lines << line;
    }
    WriteFileAtomically(folder.filePath(kAnnouncedName),
                        (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

QString RecoveryAnnouncement(const QList<TRecoveredEntry>& Recovered)
{
    QString text =
        QStringLiteral("When Orrindel was asked to end, text typed in the entry editor could not be saved. "
                       "It is kept in "
                       "%1:\n")
            .arg(Recovered.size() == 1 ? QStringLiteral("this file") : QStringLiteral("these files"));
    const int listed = std::min<int>(Recovered.size(), kMaxRecoveriesListed);
    for (int i = 0; i < listed; ++i) {
        const TRecoveredEntry& entry = Recovered[i];
        text +=
            QStringLiteral("\n%1\n(module %2, entry %3)\n").arg(entry.FileName, entry.Module, entry.Entry);
    }
    if (Recovered.size() > listed)
        text += QStringLiteral("\nand %1 more in the same folder.\n").arg(Recovered.size() - listed);
    text += QStringLiteral(
        "\nTo bring the text back, open the entry in the editor, switch to the code view (the Code tab) and "
        "paste the file's text there (its first line only names the entry). The files are kept until you "
        "delete them; this message names each file once.");
    return text;
}

QString RecoveryWrittenText(const QString& FileName)
{
    return QStringLiteral("The text that could not be saved is kept in %1").arg(FileName);
}
