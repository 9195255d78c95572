#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "platform/Regex.h"
#include "render/highlighter/HighlightProperties.h"

#include <QString>

#include <functional>
#include <vector>

/// The user's word highlights of Bible text: a background colour or a coloured line under single
/// words, per Bible version (its short title), absolute verse and word index. It applies and removes
/// highlights named by the raw HTML of a selection in a Bible view (every rendered word carries the
/// span id "qv_vw_" + verse + "_" + version + "_" + index, written by MarkupVerseHTML), writes the
/// markup that shows them, and reads and writes the highlighter data file (HighlighterFile.h).
///
/// A version is recognised in a selection only when its short title is 1 to 10 bytes of UTF-8
/// without white space, so every title that holds highlights fits the file's 20-byte field. The
/// program has one instance, the main window's UserHighlighter. User-interface thread only.
class TBibleHighlighter
{
public:
    explicit TBibleHighlighter(const QString& FriendlyName);
    ~TBibleHighlighter();
    TBibleHighlighter(const TBibleHighlighter&) = delete;
    TBibleHighlighter& operator=(const TBibleHighlighter&) = delete;

    const TBHHighlightProperties& EmptyPropertiesRec() const { return FEmptyHighlightProps; }
    const QString& FriendlyName() const { return FFriendlyName; }
    /// Path of the data file; empty until set.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& FileName) { FFileName = FileName; }
    /// Raised by every WriteToFile before anything is written; the main window re-renders its Bible
    /// panels on it.
    const std::function<void()>& OnSave() const { return FOnSave; }
    void SetOnSave(std::function<void()> OnSave) { FOnSave = std::move(OnSave); }

    /// Removes every highlight of every version.
    void Clear();
    /// Removes the version with all its verses.
    void ClearHighlighting(const QString& Version);
    /// Removes one verse; a version left without verses is removed.
    void ClearHighlighting(const QString& Version, int VerseNum);
    /// The one-verse form for each verse First..Last (nothing when Last < First).
    void ClearHighlighting(const QString& Version, int VerseNumFirst, int VerseNumLast);
    /// Removes the highlight of every word named in the selection; verses and versions left empty
    /// are removed.
    void ClearHighlightingFromSelection(const QString& RawSelText);
    /// Applies `HighlightProps` to every word named in the selection. With hbReplaceAll in
    /// `Replacements`, or for a word without a highlight, the word takes `HighlightProps` (the empty
    /// record removes its highlight); otherwise only the parts named in `Replacements` change, and a
    /// word whose highlight becomes empty loses it. Verse and version entries are created for every
    /// word named and stay even when no word is left in them: they count for ContainsMarkup,
    /// GetMarkedVerses and MarkupExists until the highlights are next read from the file (the file
    /// never stores them).
    void SetHighlightingFromSelection(const QString& RawSelText, const TBHHighlightProperties& HighlightProps,
                                      TBHReplacements Replacements);

    /// The version has an entry.
    bool ContainsMarkup(const QString& Version) const;
    /// The version has an entry for the verse.
    bool ContainsMarkup(const QString& Version, int VerseNum) const;
    /// Some verse First..Last has an entry (false when Last < First).
    bool ContainsMarkup(const QString& Version, TVerseRange VerseRange) const;
    /// Some version has an entry.
    bool MarkupExists() const;
    /// `List` := the verse numbers of the version that have entries, ascending.
    void GetMarkedVerses(std::vector<int>& List, const QString& Version) const;
    /// The highlighted words of one verse; null when the verse has no entry. Valid until the next
    /// change.
    const TBHWordHighlights* GetHilighterData(const QString& Version, int VerseNum) const;
    /// Lowest and highest verse named in the selection; (0, 0) when none.
    TVerseRange GetSelectionVerseRange(const QString& RawSelText) const;
    /// The words named in a selection, left to right. Words whose verse lies outside 1..31102 or
    /// whose index exceeds 65535 are left out: the data file could not keep them.
    void ParseSelectedWords(const QString& RawSelText, TBHSelectedWordInfoArray& Words) const;

    bool PropertiesEmpty(const TBHHighlightProperties* PtrHighlightProps) const;
    static bool SameProperties(const TBHHighlightProperties* PtrHighlightProps1,
                               const TBHHighlightProperties* PtrHighlightProps2);
    static bool SameProperties(const TBHHighlightProperties& HighlightProps1,
                               const TBHHighlightProperties* PtrHighlightProps2);

    /// Wraps every word of one verse's HTML in a span with its id, and runs of neighbouring words
    /// with the same highlight in a style span. Text between braces is no word. Nothing is done
    /// when `Version` contains ">" or a double quote.
    void MarkupVerseHTML(QString& HTML, int VerseNum, const QString& Version) const;
    /// The attribute of the element that holds a verse text's word spans (see HoldWordSpans).
    static const QString kWordSpanHolderAttribute;
    /// A verse's finished HTML as a page shows it: the word spans that MarkupVerseHTML wrote are
    /// taken out of the text, which goes into a span whose kWordSpanHolderAttribute holds `HTML` as
    /// it was (escaped). One element per word makes the browser's layout of a chapter several times
    /// slower; the page script puts the ids back where a selection or a point needs them. `HTML`
    /// without word spans comes back unchanged.
    static QString HoldWordSpans(const QString& HTML);

    /// Replaces the highlights (and the friendly name) by those of the data file `AFileName`, or of
    /// FileName when it is empty. All or nothing: a file that cannot be read raises (an
    /// EHighlighterFileError for a damaged one, naming the file) and leaves the highlighter as it was.
    /// Only a regular file of at most kMaxHighlighterFileSize bytes is read (ReadRegularFile).
    void LoadFromFile(const QString& AFileName = QString());
    /// LoadFromFile over `Bytes` read from `AFileName` (named in messages only).
    void LoadFromBytes(const QByteArray& Bytes, const QString& AFileName);
    /// Writes the data file to FileName; raises "No file name specified" when it is empty.
    void WriteToFile();
    /// Writes the data file to `AFileName`, or to FileName when it is empty, replacing the old file
    /// atomically (see WriteFileAtomically). Raises OnSave first.
    void WriteToFile(const QString& AFileName);

    /// The inline style of a highlight: background, border and padding rules.
    static QString HighlightPropertiesToCSS(const TBHHighlightProperties& Props);

    const TBHVersionHighlights& VersionHighlighters() const { return FVersionHighlighters; }

private:
    TBHHighlightProperties FEmptyHighlightProps;
    QString FFriendlyName;
    QString FFileName;
    /// The span ids, matched against the UTF-8 bytes of a selection (one code unit per byte).
    TRegex SelTextParse;
    TBHVersionHighlights FVersionHighlighters;
    std::function<void()> FOnSave;
};
