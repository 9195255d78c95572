#include "editor/import/UserModuleImport.h"

#include "editor/import/QV3xNoteSet.h"
#include "editor/import/QV4xCommentary.h"
#include "editor/import/QV4xDictionary.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/ReferenceParser.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/ResourceModuleFormat.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "platform/StringList.h"
#include "platform/Windows1252.h"
#include "render/links/LinkConversion.h"

#include <QDir>
#include <QLocale>
#include <QStringView>
#include <QVariant>

#include <algorithm>

namespace {

constexpr char16_t kMarker = u'\x02';
constexpr char kBlockStart = 5, kBlockEnd = 8;

/// Characters read after a "#" at first. A reference that reaches the last few of them may go on,
/// and is read again with more: so each "#" costs about the length of its reference, not the rest
/// of the line.
constexpr qsizetype kReferenceWindow = 128;
constexpr qsizetype kReferenceWindowMargin = 48;

/// Hides the progress form however the import ends.
class TProgressShown
{
public:
    explicit TProgressShown(TBuildProgress* progress) : FProgress(progress)
    {
        if (FProgress)
            FProgress->ShowProgress();
    }
    ~TProgressShown()
    {
        if (FProgress)
            FProgress->HideProgress();
    }
    TProgressShown(const TProgressShown&) = delete;
    TProgressShown& operator=(const TProgressShown&) = delete;

private:
    TBuildProgress* FProgress;
};

void StartPass(TBuildProgress* progress, const QString& pass, int last)
{
    if (!progress)
        return;
    progress->UpdatePass(pass);
    progress->SetMeterBounds(1, last);
    progress->UpdateMeterPos(1);
}

bool Cancelled(const TUserModuleImportTarget& target)
{
    return target.Cancel && target.Cancel->load();
}

/// Counts the converted text of one import against kImportTextCap.
class TTextBudget
{
public:
    explicit TTextBudget(const QString& fileName) : FFileName(fileName) {}
    void Spend(qsizetype chars)
    {
        FSpent += chars;
        if (FSpent > kImportTextCap)
            throw Exception(QStringLiteral("%1 holds more than %2 MB of text, more than a module can take.")
                                .arg(FFileName)
                                .arg(kImportTextCap >> 20));
    }

private:
    QString FFileName;
    std::int64_t FSpent = 0;
};

/// Raises unless the names fit the header as they are, and unless the folder is free of a file that
/// the new module would replace: the abbreviation names the file, and the user folder may hold
/// modules the program has not opened (their names are not among the installed ones).
void CheckTarget(const TUserModuleImportTarget& target, bool isCommentary)
{
    if (!target.Bible)
        throw Exception(QStringLiteral("A module cannot be imported without the KJV Bible."));
    if (target.Title.toUtf8().size() > kModuleTitleBytes)
        throw Exception(QStringLiteral("The title \"%1\" is too long: it may hold at most %2 bytes.")
                            .arg(target.Title)
                            .arg(kModuleTitleBytes));
    CheckModuleAbbreviation(target.Abbreviation);
    const QString fileName = target.Abbreviation + ResourceModuleExtension(isCommentary, 5);
    const QStringList existing = QDir(target.Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : existing)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            throw Exception(QStringLiteral("The user folder %1 holds the module file %2 already. Please "
                                           "specify a different abbreviation.")
                                .arg(target.Folder, name));
}

QString Build(bool isCommentary, const TStringList& entries, const TUserModuleImportTarget& target)
{
    return BuildResourceModule(isCommentary, entries, target.Title, target.Abbreviation,
                               QStringLiteral("USER"), target.ModuleNote, true, kHashSeedUserModule,
                               target.Folder, target.Bible, target.Progress, 5, TExistingModuleFile::emfKeep);
}

QVariant EntryObject(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

/// The ANSI text of a 4.x entry as the new module stores it: links converted, decoded, every line
/// followed by a line break.
QString ConvertEntry4x(const QByteArray& text, const TQVBibleModule& bible)
{
    TStringList lines;
    lines.SetText(ConvertEmbeddedVerseLinks4x(text, bible));
    return lines.Text();
}

/// Reads the reference right after the marker at `marker`: `endPos` its last character's 1-based
/// position in the text after the marker, 0 for none.
void ParseAfterMarker(const QString& line, qsizetype marker, const TQVBibleModule& bible,
                      TReferenceParser& parser, int& endPos, TVerseRangeList& ranges)
{
    // No reference runs into the next marker: the parser reads no further, so that a line of many
    // markers is read once in all.
    const qsizetype next = line.indexOf(QChar(kMarker), marker + 1);
    const qsizetype rest = (next < 0 ? line.size() : next) - marker - 1;
    // A reference starts with a book name or its number; the parser skips no blank before it.
    if (rest == 0 || !line[marker + 1].isLetterOrNumber()) {
        endPos = 0;
        ranges.clear();
        return;
    }
    for (qsizetype window = kReferenceWindow;; window *= 4) {
        endPos = 0;
        parser.ParseVerseReference(line.mid(marker + 1, std::min(window, rest)), &bible, endPos, ranges);
        if (window >= rest || endPos < window - kReferenceWindowMargin)
            return;
    }
}

bool IsAny(QChar c, const char* set)
{
    for (; *set; ++set)
        if (c == QLatin1Char(*set))
            return true;
    return false;
}

} // namespace

std::int32_t DecodeBase205Number(const char* Digits, qsizetype Length)
{
    std::uint32_t value = 0;
    for (qsizetype i = 0; i < Length; ++i)
        value = value * 205u + (std::uint32_t(std::uint8_t(Digits[i])) - 48u);
    return std::int32_t(value);
}

QString ConvertEmbeddedVerseLinks4x(const QByteArray& Text, const TQVBibleModule& Bible)
{
    // Every search below stays inside its block, so that the work is linear in the text.
    const char* const begin = Text.constData();
    const char* const end = begin + Text.size();
    QString result;
    result.reserve(Text.size());
    const char* from = begin;
    for (const char* p = std::find(from, end, kBlockStart); p != end; p = std::find(from, end, kBlockStart)) {
        result += DecodeWindows1252(from, p - from);
        const char* const q = std::find(p + 1, end, kBlockEnd);
        if (q == end) {
            // Damaged: no block ends after here, so every start byte left goes and the rest stays text.
            for (from = p + 1; (p = std::find(from, end, kBlockStart)) != end; from = p + 1)
                result += DecodeWindows1252(from, p - from);
            break;
        }
        TVerseRangeList ranges;
        for (const char* item = p + 1; item < q;) {
            const char* const comma = std::find(item, q, ',');
            const char* const plus = std::find(item, comma, '+');
            std::int64_t first, last;
            if (plus != comma) {
                first = DecodeBase205Number(item, plus - item);
                last = first + DecodeBase205Number(plus + 1, std::min<qsizetype>(4, comma - plus - 1));
                if (last > kStandardVerseCount || last < first)
                    last = first;
            } else {
                first = last = DecodeBase205Number(item, comma - item);
            }
            if (first >= 1 && first <= kStandardVerseCount)
                ranges.push_back(TVerseRange{int(first), int(last)});
            item = comma + 1;
        }
        result += BuildVrlTag(ranges, Bible);
        from = q + 1;
    }
    result += DecodeWindows1252(from, end - from);
    return result;
}

QString ConvertNoteLine3x(const QString& Line, const TQVBibleModule& Bible, TReferenceParser& Parser)
{
    QString line = Line;
    line.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    line.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    line.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    line.replace(QLatin1Char('#'), QChar(kMarker));
    // The result is written anew as the markers are met, never edited in place: a long line with many
    // references costs its length, not its length for every reference.
    QString result;
    qsizetype from = 0;
    for (qsizetype m = line.indexOf(QChar(kMarker)); m >= 0; m = line.indexOf(QChar(kMarker), from)) {
        result += QStringView(line).mid(from, m - from);
        int length = 0;
        TVerseRangeList ranges;
        ParseAfterMarker(line, m, Bible, Parser, length, ranges);
        if (length < 2 || ranges.empty()) {
            result += QLatin1Char('#');
            from = m + 1;
            continue;
        }
        // A reference followed by more text gives back the blank or separator read at its end, and
        // the separator before that blank.
        if (line.size() >= m + length + 2 && IsAny(line[m + length], " ,;"))
            length -= IsAny(line[m + length - 1], ",.;") ? 2 : 1;
        result += BuildVrlTag(ranges, Bible);
        from = m + 1 + length;
    }
    result += QStringView(line).mid(from);
    return result + QStringLiteral("<br>");
}

QString NoteSetOldName(const QString& NMIFileName)
{
    const QString name = QFileInfo(NMIFileName).fileName();
    return name.left(name.size() - 4);
}

QString FitUtf8Bytes(const QString& Text, int MaxBytes)
{
    return QString::fromUtf8(Utf8PrefixAtCharBoundary(Text, MaxBytes));
}

void ProposeNoteSetNames(const QString& OldName, const TStringList& AllNames, QString& Title,
                         QString& Abbreviation)
{
    Title = AllNames.IndexOf(OldName) >= 0 ? QString() : FitUtf8Bytes(OldName, kModuleTitleBytes);
    QString abbreviation = OldName.left(1);
    for (qsizetype i = 1; i < OldName.size(); ++i)
        if (OldName[i - 1] == u' ')
            abbreviation += OldName[i];
    abbreviation = FitUtf8Bytes(abbreviation.left(7), kModuleAbbreviationBytes);
    Abbreviation = AllNames.IndexOf(abbreviation) >= 0 ? QString() : abbreviation;
}

QString ImportedModuleNote(int Version, const QDateTime& Now)
{
    const QLocale locale = QLocale::system();
    return QStringLiteral("User module converted from Orrindel %1 on %2 %3.")
        .arg(Version)
        .arg(locale.toString(Now.date(), QLocale::ShortFormat),
             locale.toString(Now.time(), QLocale::LongFormat));
}

QString NotUserModuleMessage(const QString& ShortTitle)
{
    return ShortTitle + QStringLiteral(" is not a user module. Only user modules can be converted.");
}

bool ImportNoteSet3x(const TQV3xNoteSetModule& NoteSet, const TUserModuleImportTarget& Target,
                     TUserModuleImportResult& Result)
{
    Result = TUserModuleImportResult();
    CheckTarget(Target, true);
    const TProgressShown shown(Target.Progress);
    StartPass(Target.Progress, QStringLiteral("Converting Note Set entries..."), kStandardVerseCount);
    TReferenceParser& parser = ReferenceParser();
    TTextBudget budget(NoteSet.NMIFileName());
    TStringList entries;
    for (int v = 1; v <= kStandardVerseCount; ++v) {
        const QString note = NoteSet.GetEntryText(v);
        if (note.isEmpty())
            continue;
        if (Cancelled(Target))
            return false;
        const QString reference = Target.Bible->ReadableVerseRef(std::uint16_t(v), false);
        if (Target.Progress)
            Target.Progress->UpdateMeterPosAndProgCaption(v, reference);
        TStringList lines;
        lines.SetText(note);
        QString text;
        for (const QString& line : lines)
            text += ConvertNoteLine3x(line, *Target.Bible, parser) + QStringLiteral("\r\n");
        budget.Spend(text.size());
        entries.AddObject(reference, EntryObject(text));
    }
    if (Cancelled(Target))
        return false;
    // Notes read after the file was cut short under its mapping would be missing without a word.
    NoteSet.CheckUnchanged();
    Result.FileName = Build(true, entries, Target);
    return true;
}

bool ImportUserModule4x(const TQV4xModuleFile& Module, const TUserModuleImportTarget& Target,
                        TUserModuleImportResult& Result)
{
    Result = TUserModuleImportResult();
    if (Module.IsReadOnly())
        throw ECreateError(NotUserModuleMessage(Module.ShortTitle()));
    const bool commentary = Module.IsCommentary();
    CheckTarget(Target, commentary);
    const TProgressShown shown(Target.Progress);
    TTextBudget budget(Module.FileName());
    TStringList entries;
    if (commentary) {
        const auto& module = static_cast<const TQV4xCommentaryModule&>(Module);
        StartPass(Target.Progress, QStringLiteral("Converting commentary entries..."), kStandardVerseCount);
        const int count = std::min(module.EntryCount(), kStandardVerseCount);
        if (module.EntryCount() > kStandardVerseCount)
            Result.Notice =
                QStringLiteral("%1 holds %2 entries; a commentary holds one entry for each of the "
                               "%3 verses, so only its first %3 entries were imported.")
                    .arg(module.FileName())
                    .arg(module.EntryCount())
                    .arg(kStandardVerseCount);
        for (int j = 0; j < count; ++j) {
            if (!module.HasEntry(j))
                continue;
            if (Cancelled(Target))
                return false;
            const QString reference = Target.Bible->ReadableVerseRef(std::uint16_t(j + 1), false);
            if (Target.Progress)
                Target.Progress->UpdateMeterPosAndProgCaption(j + 1, reference);
            const QString text = ConvertEntry4x(module.GetEntryText(j), *Target.Bible);
            budget.Spend(text.size());
            entries.AddObject(reference, EntryObject(text));
        }
    } else {
        const auto& module = static_cast<const TQV4xDictionaryModule&>(Module);
        StartPass(Target.Progress, QStringLiteral("Converting book entries..."), module.EntryCount());
        for (int i = 0; i < module.EntryCount(); ++i) {
            if (Cancelled(Target))
                return false;
            if (Target.Progress)
                Target.Progress->UpdateMeterPosAndProgCaption(i + 1, module.EntryTitles()[i]);
            const QString text = ConvertEntry4x(module.GetEntryText(i), *Target.Bible);
            budget.Spend(text.size() + module.EntryTitles()[i].size());
            entries.AddObject(module.EntryTitles()[i], EntryObject(text));
        }
    }
    if (Cancelled(Target))
        return false;
    Module.CheckUnchanged();
    Result.FileName = Build(commentary, entries, Target);
    return true;
}
