#pragma once

// The text a results panel exports to a file or sends to the printer: every verse of its list in the
// user's copy-and-export format (Properties.ExportFormatProperties), one verse a line.

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/settings/QVProperties.h"
#include "platform/StringList.h"
#include "render/html/MainServiceTypes.h"

#include <QByteArray>
#include <QString>

class TQVBibleModule;

/// The texts of the shared save dialog as the export asks for it: title, filter (in the form
/// description "|" patterns, pairs joined by "|"), the filter chosen at first (1-based) and the
/// extension added to a name without one.
inline const QString kVerseListExportTitle = QStringLiteral("Export Verse(s) to Text File");
inline const QString kVerseListExportFilter =
    QStringLiteral("Text Files (*.txt)|*.txt|HTML Files (*.htm, *.html)|*.htm;*.html|All Files (*.*)|*.*");
inline constexpr int kVerseListExportHtmlFilter = 2;
inline const QString kVerseListExportDefaultExt = QStringLiteral("html");

/// The request both verse exports (a results panel's list, File > Export Verses to File) give the
/// shared save dialog: the texts above, the HTML type offered first, replacing a file asks.
inline TSaveDialogRequest VerseExportSaveDialogRequest()
{
    TSaveDialogRequest request;
    request.Title = kVerseListExportTitle;
    request.Filter = kVerseListExportFilter;
    request.FilterIndex = kVerseListExportHtmlFilter;
    request.DefaultExt = kVerseListExportDefaultExt;
    request.OverwritePrompt = true;
    return request;
}

/// The entries of `Verses` that are verses of `Bible`, in order: what copies of references take
/// (separators and verses outside the Bible, which a list from a link may hold, left out).
TVerseList VersesOfBible(const TVerseList& Verses, const TQVBibleModule& Bible);

/// The lines of an export of `Verses` from `Bible`: per verse one line formatted alone
/// (FormatVerseSpan, no link), followed by "<p>" with `HTML` or by an empty line without; one empty
/// line per separator. Verses outside `Bible` (0, or above its last verse) are left out, as verse
/// copies leave them out. Reads the paragraph map of MainModules and the Strong's words of
/// SharedStrongsData, as the formatter does.
TStringList BuildVerseListExportLines(const TVerseList& Verses, const TQVBibleModule& Bible,
                                      const TPropertiesFormatting& Format, bool HTML);

/// The bytes of an export file: every line followed by CR LF, in UTF-8, headed by the UTF-8
/// byte-order mark when a character lies outside ASCII (above 127), so that a browser opening an
/// HTML export reads it as UTF-8.
QByteArray VerseListExportBytes(const TStringList& Lines);

/// The bytes of an export of formatted verses `Text` (Export Verses to File): its lines, each followed
/// by CR LF, in UTF-8. An HTML export always begins with the byte-order mark (a bare fragment names no
/// character set, so a browser would read it in a legacy code page); a text export as
/// VerseListExportBytes.
QByteArray VerseExportBytes(const QString& Text, bool HTML);

/// Writes `Lines` (VerseListExportBytes) as the file `FileName` in one step: a failure leaves the
/// old file or none. Raises Exception "Cannot write <file>: <reason>".
void SaveVerseListExport(const QString& FileName, const TStringList& Lines);

/// The HTML the print command hands to the main window's printing: `StyleBlock` (the style block of
/// the verse-list display settings) on the first line, then each verse of `Verses` as HTML followed
/// directly by "<p>", one verse a line, lines ended by CR LF. Separators and verses outside `Bible`
/// add nothing.
QString BuildVerseListPrintHtml(const TVerseList& Verses, const TQVBibleModule& Bible,
                                const TPropertiesFormatting& Format, const QString& StyleBlock);
