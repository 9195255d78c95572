/*
 * Turns a user book or commentary into export text and then into the bytes of a file. The two
 * predicates tell whether a module qualifies and has content; UserModuleExportLines builds the
 * header and the entry pairs, and ExportFileBytes encodes them. The encoding line depends on the
 * whole text, so it is inserted only in that last step.
 */
#include "tools/export/UserModuleExport.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/StringList.h"
#include "render/html/ExportProcs.h"

namespace {

/// One line of entry text: the module's HTML with its references marked as "<scripref>" and its
/// white space (line breaks included) collapsed, so that the entry stays on its line.
QString EntryLine(const QString& Text, const TQVDictionaryModule& Module, const TQVBibleModule* KJV)
{
    return VrlTagsToScripRef(FormatModuleText(Text, &Module, KJV, false, false));
}

/// The verse slots of a commentary that the KJV numbers: a file with more slots than the KJV has
/// verses names no heading for the rest.
int CommentaryVerses(const TQVDictionaryModule& Commentary, const TQVBibleModule& KJV)
{
    return std::min<int>(Commentary.EntryCount(), KJV.NumberOfVerses());
}

} // namespace

bool IsExportableUserModule(const TQVDictionaryModule& Module)
{
    // The hash is recomputed with the user-module seed, so a writable module whose stored hash
    // came from other header contents or another seed is refused.
    return !Module.IsReadOnly() && Module.StoredHeaderHash() == Module.ComputeHeaderHash(kHashSeedUserModule);
}

bool HasExportEntries(const TQVDictionaryModule& Module)
{
    // A commentary has a slot per verse whether or not it is filled, so its entry count cannot
    // show that there is a comment.
    if (const auto* commentary = dynamic_cast<const TQVCommentaryModule*>(&Module))
        return commentary->AnyEntryExists();
    return Module.EntryCount() > 0;
}

QStringList UserModuleExportLines(const TQVDictionaryModule& Module, const TQVBibleModule* KJV,
                                  const QString& Version)
{
    const auto* commentary = dynamic_cast<const TQVCommentaryModule*>(&Module);
    QStringList lines;
    lines << (commentary ? QStringLiteral("; User commentary module export from Orrindel %1")
                         : QStringLiteral("; User book module export from Orrindel %1"))
                 .arg(Version);
    lines << QStringLiteral("; TITLE: %1").arg(Module.Title());
    lines << QStringLiteral("; ABBREVIATION: %1").arg(Module.ShortTitle());
    lines << QString();
    if (commentary) {
        if (!KJV)
            return lines;
        const int verses = CommentaryVerses(*commentary, *KJV);
        for (int index = 0; index < verses; ++index) {
            if (!commentary->EntryExists(index))
                continue;
            int book = 0, chapter = 0, verse = 0;
            // Slots count from 0 and absolute verses from 1: slot 0 is verse 1.
            KJV->GetReference(index + 1, book, chapter, verse);
            lines << QStringLiteral("$$ %1 %2:%3").arg(KJV->BookName(book, false)).arg(chapter).arg(verse);
            lines << EntryLine(commentary->GetEntryText(index), Module, KJV);
        }
        return lines;
    }
    const TStringList& titles = Module.EntryTitles();
    // The smaller count keeps both the title index and the entry index in range if the two differ.
    const int entries = std::min<int>(Module.EntryCount(), titles.Count());
    lines.reserve(lines.size() + 2 * entries);
    for (int entry = 0; entry < entries; ++entry) {
        lines << QStringLiteral("$$ ") + titles[entry];
        lines << EntryLine(Module.GetEntryText(entry), Module, KJV);
    }
    return lines;
}

QByteArray ExportFileBytes(QStringList Lines)
{
    const bool unicode = StringsHaveHighChars(TStringList::FromQStringList(Lines));
    // The first line stays first; an empty list takes the encoding line at position 0, since
    // inserting at 1 would be out of range.
    if (unicode)
        Lines.insert(std::min<qsizetype>(1, Lines.size()), QStringLiteral("; ENCODING: UTF-8"));
    QString text;
    qsizetype size = 0;
    // The 2 is for the CR LF, so the text is built without growing its buffer.
    for (const QString& line : Lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : Lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    QByteArray bytes = unicode ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += text.toUtf8();
    return bytes;
}
