#include "editor/html/EntryRecovery.h"

#include "platform/AtomicFileWriter.h"
#include "platform/FileKind.h"
#include "platform/StartupFolders.h"
#include "platform/UnattendedEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kAnnouncedName = QStringLiteral("Announced");
const QString kExtension = QStringLiteral(".html");
const QString kCorruptSuffix = QStringLiteral(".corrupt");
/// What the files of the folder are, in the words of the lines that name a file not read.
const QString kAnnouncedWhat = QStringLiteral("list of kept texts already told of");
const QString kRecoveryWhat = QStringLiteral("file of kept editor text");
/// The most bytes of a file's first line that are read: WriteRecoveryFile's line is far shorter.
constexpr qint64 kMaxHeaderBytes = 4096;

/// A character that shows nothing itself but changes how the text around it shows.
bool Hides(QChar::Category Category)
{
    return Category == QChar::Other_Control || Category == QChar::Other_Format ||
           Category == QChar::Separator_Line || Category == QChar::Separator_Paragraph ||
           Category == QChar::Other_Surrogate;
}

/// `Text` as it may stand in the first line's comment between quotes: one line, no quote, and no
/// "--", which could end the comment.
QString CommentPart(QString Text)
{
    Text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Text = VisibleNamePart(Text);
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

QString WrittenAt(const QDateTime& Now)
{
    return Now.toUTC().toString(Qt::ISODateWithMs);
}

const QRegularExpression& HeaderPattern()
{
    static const QRegularExpression pattern(QString::fromLatin1(
        R"re(^<!-- Orrindel could not save this text of module "([^"\r\n]*)", entry "([^"\r\n]*)", written (\S+) -->\r?\n?$)re"));
    return pattern;
}

/// The recovery file `FileName` as its first line names it, and how its read went (`Read`).
TRecoveredEntry HeaderOf(const QString& FileName, TRegularFileRead& Read)
{
    Read = ReadRegularFileStart(FileName, kMaxRecoveryFileSize, kMaxHeaderBytes);
    if (!Read)
        return {};
    const qsizetype end = Read.Bytes.indexOf('\n');
    const QRegularExpressionMatch match =
        HeaderPattern().match(QString::fromUtf8(end < 0 ? Read.Bytes : Read.Bytes.left(end + 1)));
    if (!match.hasMatch())
        return {};
    return TRecoveredEntry{FileName, match.captured(1), match.captured(2), match.captured(3)};
}

QString AnnouncedKey(const QString& Name, const QString& Written)
{
    return Name + QLatin1Char('\t') + Written;
}

/// The lines of a list "Announced" (name, tab, time written) as `Read` holds them; none when it was not read.
QStringList AnnouncedLines(const TRegularFileRead& Read)
{
    if (!Read)
        return {};
    return QString::fromUtf8(Read.Bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TRegularFileRead ReadAnnouncedList(const QString& Folder)
{
    return ReadRegularFile(QDir(Folder).filePath(kAnnouncedName), kMaxAnnouncedListSize);
}

/// Why `Folder` could not be made, after QDir::mkpath failed: the nearest part of the path that exists
/// tells it (not a folder, or one the user may not write to).
QString MakeFolderError(const QString& Folder)
{
    QString path = QDir::cleanPath(Folder);
    while (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    if (!QFileInfo(path).isDir()) {
        const QString kind = FileKindText(path);
        return QStringLiteral("%1 is %2, not a folder")
            .arg(path, kind.isEmpty() ? QStringLiteral("a link that leads nowhere") : kind);
    }
    if (::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("%1: %2").arg(path, SystemErrorText(errno));
    return QStringLiteral("the system refused");
}

/// Makes `Folder` for the user alone when it is missing. Empty when it then is a folder of the user's
/// own that nobody else may write to; otherwise the message that names it with the reason.
QString PrivateFolderError(const QString& Folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(Folder));
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("Cannot make the folder %1: %2").arg(Folder, SystemErrorText(errno));
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("Cannot make the folder %1: %2").arg(Folder, SystemErrorText(errno));
    QString why;
    if (S_ISLNK(st.st_mode))
        why = QStringLiteral("it is a symbolic link, not a folder");
    else if (!S_ISDIR(st.st_mode))
        why = QStringLiteral("it is %1, not a folder").arg(FileKindText(QDir::cleanPath(Folder)));
    else if (st.st_uid != ::geteuid())
        why = QStringLiteral("it belongs to another user");
    else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        why = QStringLiteral("others may change it");
    return why.isEmpty() ? why : QStringLiteral("Cannot use the folder %1: %2").arg(Folder, why);
}

/// Sets aside the file `FileName` of the recovery folder that was not read because of `Why`, and names
/// it on standard error as the `What`.
TRecoveryRefusal SetAsideUnread(const QString& What, const QString& FileName, const QString& Why)
{
    TRecoveryRefusal refusal{FileName, Why, {}, {}};
    refusal.AsideName = SetFileAside(FileName, kCorruptSuffix, &refusal.AsideError);
    WarnFileNotRead(What, FileName,
                    refusal.AsideName.isEmpty()
                        ? QStringLiteral("%1; it could not be set aside: %2").arg(Why, refusal.AsideError)
                        : QStringLiteral("%1; it was set aside as %2").arg(Why, refusal.AsideName));
    return refusal;
}

/// A read refused for what the file is (not for the system's refusal to read it): such a file is set
/// aside.
bool RefusedForWhatItIs(const TRegularFileRead& Read)
{
    return Read.Result == TRegularFileRead::TResult::rfNotAFile ||
           Read.Result == TRegularFileRead::TResult::rfTooLarge;
}

} // namespace

QString RecoveryFolder(const QString& SettingsFolder)
{
    return SettingsFolder + QStringLiteral("Recovered/");
}

QString VisibleNamePart(const QString& Text)
{
    QString visible;
    visible.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            // A character beyond the first plane (the tag characters are format characters).
            if (Hides(QChar::category(QChar::surrogateToUcs4(c, Text[i + 1]))))
                visible += QLatin1Char('_');
            else
                visible.append(Text.constData() + i, 2);
            ++i;
            continue;
        }
        visible += Hides(c.category()) ? QChar(QLatin1Char('_')) : c;
    }
    return visible;
}

QString SafeFileNamePart(const QString& Text)
{
    QString safe = VisibleNamePart(Text);
    for (QChar& c : safe)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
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
        throw EAtomicWriteError(
            QStringLiteral("Cannot make the folder %1: %2").arg(Folder, MakeFolderError(Folder)));
    QString base = SafeFileNamePart(Module);
    const QString entry = SafeFileNamePart(Entry);
    if (base.isEmpty())
        base = QStringLiteral("Entry");
    if (!entry.isEmpty())
        base += QStringLiteral(" - ") + entry;
    const QDir folder(Folder);
    return WriteNewFileAtomically(
        [&](int n) {
            return folder.filePath(
                n == 0 ? base + kExtension
                       : QStringLiteral("%1 (%2)%3").arg(base, QString::number(n + 1), kExtension));
        },
        (HeaderLine(Module, Entry, WrittenAt(Now)) + Source).toUtf8());
}

QList<TRecoveryPlace> RecoveryPlaces(const QString& SettingsFolder)
{
    QList<TRecoveryPlace> places;
    if (!SettingsFolder.isEmpty())
        places << TRecoveryPlace{RecoveryFolder(SettingsFolder), false};
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        places << TRecoveryPlace{WithTrailingSlash(runtime) + QStringLiteral("Orrindel Recovered/"), true};
    const QString temporary = QDir::tempPath();
    if (!temporary.isEmpty())
        places << TRecoveryPlace{
            WithTrailingSlash(temporary) + QStringLiteral("Orrindel Recovered %1/").arg(::geteuid()), true};
    return places;
}

QString KeepUnsavedEntryText(const QList<TRecoveryPlace>& Places, const QString& Module, const QString& Entry,
                             const QString& Source, const QDateTime& Now)
{
    for (const TRecoveryPlace& place : Places) {
        try {
            if (place.Private)
                if (const QString error = PrivateFolderError(place.Folder); !error.isEmpty())
                    throw EAtomicWriteError(error);
            const QString file = WriteRecoveryFile(place.Folder, Module, Entry, Source, Now);
            ReportUnattended(RecoveryWrittenText(file));
            return file;
        } catch (const Exception& e) {
            ReportUnattended(e.Message());
        }
    }
    ReportUnattended(QStringLiteral("The text that could not be saved could not be kept in a file either; it "
                                    "follows on standard error between the lines \"%1\" and \"%2\".")
                         .arg(QLatin1String(kUnsavedTextBegin), QLatin1String(kUnsavedTextEnd)));
    QByteArray block =
        QByteArray(kUnsavedTextBegin) + '\n' + (HeaderLine(Module, Entry, WrittenAt(Now)) + Source).toUtf8();
    if (!block.endsWith('\n'))
        block += '\n';
    block += QByteArray(kUnsavedTextEnd) + '\n';
    std::fwrite(block.constData(), 1, std::size_t(block.size()), stderr);
    std::fflush(stderr);
    return {};
}

TRecoveredEntry ReadRecoveryHeader(const QString& FileName)
{
    TRegularFileRead read;
    return HeaderOf(FileName, read);
}

TRecoveryScan ScanRecoveryFolder(const QString& Folder, std::chrono::system_clock::time_point Now)
{
    TRecoveryScan scan;
    const QDir folder(Folder);
    if (!folder.exists())
        return scan;
    // New files of recovery writes (or of the list's) that were killed before their rename.
    RemoveAtomicWriteLeftovers(Folder, Now - kAtomicWriteLeftoverAge);

    const QString listName = folder.filePath(kAnnouncedName);
    const TRegularFileRead list = ReadAnnouncedList(Folder);
    if (RefusedForWhatItIs(list))
        scan.SetAside << SetAsideUnread(kAnnouncedWhat, listName, list.Why);
    else if (!list && list.Result != TRegularFileRead::TResult::rfMissing)
        WarnFileNotRead(kAnnouncedWhat, listName, list.Why);
    const QStringList told = AnnouncedLines(list);
    const QSet<QString> announced(told.begin(), told.end());

    // Named pipes, devices and broken links too (QDir::System), so that they are set aside.
    for (const QString& name :
         folder.entryList({QLatin1Char('*') + kExtension}, QDir::Files | QDir::System, QDir::Name)) {
        const QString fileName = folder.filePath(name);
        TRegularFileRead read;
        TRecoveredEntry entry = HeaderOf(fileName, read);
        if (RefusedForWhatItIs(read))
            scan.SetAside << SetAsideUnread(kRecoveryWhat, fileName, read.Why);
        else if (!read && read.Result != TRegularFileRead::TResult::rfMissing)
            WarnFileNotRead(kRecoveryWhat, fileName, read.Why);
        else if (!entry.FileName.isEmpty() && !announced.contains(AnnouncedKey(name, entry.Written)))
            scan.Unannounced << entry;
    }
    return scan;
}

void MarkRecoveriesAnnounced(const QString& Folder, const QList<TRecoveredEntry>& Told)
{
    const QDir folder(Folder);
    QStringList lines;
    // Files the user removed, or that a later text took the name of, need no line; nor names that
    // reach out of the folder.
    for (const QString& line : AnnouncedLines(ReadAnnouncedList(Folder))) {
        const QString name = line.section(QLatin1Char('\t'), 0, 0);
        const QString written = line.section(QLatin1Char('\t'), 1);
        if (!written.isEmpty() && !name.contains(QLatin1Char('/')) && name.endsWith(kExtension) &&
            ReadRecoveryHeader(folder.filePath(name)).Written == written && !lines.contains(line))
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

QString RecoveryAnnouncement(const TRecoveryScan& Scan)
{
    QString text;
    const QList<TRecoveredEntry>& recovered = Scan.Unannounced;
    if (!recovered.isEmpty()) {
        text = QStringLiteral("When Orrindel was asked to end, text typed in the entry editor could not be "
                              "saved. It is kept in %1:\n")
                   .arg(recovered.size() == 1 ? QStringLiteral("this file") : QStringLiteral("these files"));
        const int listed = std::min<int>(recovered.size(), kMaxRecoveriesListed);
        for (int i = 0; i < listed; ++i) {
            const TRecoveredEntry& entry = recovered[i];
            text += QStringLiteral("\n%1\n(module %2, entry %3)\n")
                        .arg(VisibleNamePart(entry.FileName), VisibleNamePart(entry.Module),
                             VisibleNamePart(entry.Entry));
        }
        if (recovered.size() > listed)
            text += QStringLiteral("\nand %1 more in the same folder.\n").arg(recovered.size() - listed);
        text += QStringLiteral(
            "\nTo bring the text back, open the entry in the editor, switch to the code view (the Code tab) "
            "and paste the file's text there (its first line only names the entry). The files are kept until "
            "you delete them; this message names each file once.");
    }
    const QList<TRecoveryRefusal>& refused = Scan.SetAside;
    if (!refused.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        // All of one folder: named once, the files by their names.
        text += QStringLiteral("These files in the folder of kept editor text, %1, were not read:\n")
                    .arg(VisibleNamePart(QFileInfo(refused[0].FileName).path()));
        const auto name = [](const QString& FileName) {
            return VisibleNamePart(QFileInfo(FileName).fileName());
        };
        const int listed = std::min<int>(refused.size(), kMaxRecoveriesListed);
        for (int i = 0; i < listed; ++i) {
            const TRecoveryRefusal& file = refused[i];
            text += QStringLiteral("\n%1\n(%2; %3)\n")
                        .arg(name(file.FileName), file.Why,
                             file.AsideName.isEmpty()
                                 ? QStringLiteral("it could not be set aside: %1").arg(file.AsideError)
                                 : QStringLiteral("it was set aside as %1").arg(name(file.AsideName)));
        }
        if (refused.size() > listed)
            text += QStringLiteral("\nand %1 more, named on standard error.\n").arg(refused.size() - listed);
    }
    return text;
}

QString RecoveryWrittenText(const QString& FileName)
{
    return QStringLiteral("The text that could not be saved is kept in %1").arg(FileName);
}
