/*
 * Builds the HTML and caption texts about modules in two separate ways. For a single module,
 * BibleInfoFacts or ResourceInfoFacts first copies what is needed into a plain TModuleInfoFacts,
 * and ModuleInfoPage formats that record without touching the module again. InstalledModulesText
 * instead reads titles straight from the module lists. Both share Caption for the "[short] title"
 * form, which stays plain text until ListLine escapes it.
 */
#include "mainwindow/state/ModuleInfoTexts.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/QVDictionaryModule.h"

#include <QDateTime>

namespace {

const QString kThirdPartyNotice =
    QStringLiteral("This module was created by a third party. The authors and publishers of Orrindel are not "
                   "responsible for the content of this module.");
const QString kUserEditableNotice = QStringLiteral(
    "This is a user-editable module and was created by a third party. The authors and publishers "
    "of Orrindel are not responsible for the content of this module.");
const QString kReadOnlyFileNotice =
    QStringLiteral("<br><b>This module has been marked READ-ONLY in the file system. Editing functions are "
                   "disabled for this module.</b>");
const QString kNoDetails = QStringLiteral("<br>No additional details available.");

QString Caption(const QString& ShortTitle, const QString& Title)
{
    // Both values go in with one arg call, so a "%2" inside a short title is not taken for a
    // placeholder.
    return QStringLiteral("[%1] %2").arg(ShortTitle, Title);
}

/// One line of the installed-modules list.
QString ListLine(const QString& ShortTitle, const QString& Title)
{
    // The escaping comes before the line break is added; the other way round the tag would show as
    // text.
    return Caption(ShortTitle, Title).toHtmlEscaped() + QStringLiteral("<br>");
}

// A template because a vector of commentary pointers does not convert to a vector of dictionary
// pointers. The pointers must not be null.
template <class TModule> QString ResourceLines(const std::vector<TModule*>& Modules, bool UserEditableOnly)
{
    QString lines;
    for (const TModule* module : Modules)
        if (!UserEditableOnly || !module->IsReadOnly())
            lines += ListLine(module->ShortTitle(), module->Title());
    return lines;
}

// May return its own argument by reference, so a result made from a temporary must be used within
// the same expression, as the callers here do.
const QString& OrNone(const QString& Lines)
{
    static const QString none = QStringLiteral("(None)<br>");
    return Lines.isEmpty() ? none : Lines;
}

} // namespace

TModuleInfoFacts BibleInfoFacts(const TQVBibleModule& Bible)
{
    TModuleInfoFacts facts;
    facts.ShortTitle = Bible.ShortTitle();
    facts.Title = Bible.Title();
    // The hash is computed anew with the seed and compared with the one stored in the module.
    // UserEditable and ReadOnlyFile keep their false defaults for a Bible.
    facts.BuiltByMaker = Bible.ComputeHeaderHash(kHashSeedOfficial) == Bible.StoredHeaderHash();
    facts.BuildTime = Bible.BuildTime();
    facts.AuthorDetail = Bible.AuthorDetail();
    return facts;
}

TModuleInfoFacts ResourceInfoFacts(const TQVDictionaryModule& Resource)
{
    TModuleInfoFacts facts;
    facts.ShortTitle = Resource.ShortTitle();
    facts.Title = Resource.Title();
    facts.BuiltByMaker = Resource.ComputeHeaderHash(kHashSeedOfficial) == Resource.StoredHeaderHash();
    facts.UserEditable = Resource.ComputeHeaderHash(kHashSeedUserModule) == Resource.StoredHeaderHash();
    facts.ReadOnlyFile = Resource.IsUserEditableReadOnlyFile();
    facts.BuildTime = Resource.BuildTime();
    facts.AuthorDetail = Resource.AuthorDetail();
    return facts;
}

TModuleInfoPage ModuleInfoPage(const TModuleInfoFacts& Facts)
{
    TModuleInfoPage page;
    page.Caption = Caption(Facts.ShortTitle, Facts.Title);
    // BuiltByMaker wins over UserEditable, and such a module gets no origin notice at all.
    if (!Facts.BuiltByMaker)
        page.SubCaption = Facts.UserEditable ? kUserEditableNotice : kThirdPartyNotice;
    if (Facts.ReadOnlyFile)
        page.SubCaption += kReadOnlyFileNotice;
    if (Facts.BuildTime != 0) {
        // The blank line only separates the time from notices above it; without any, the time
        // comes first.
        if (!page.SubCaption.isEmpty())
            page.SubCaption += QStringLiteral("<br><br>");
        const QString time =
            QDateTimeFromDateTime(Facts.BuildTime, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        page.SubCaption += QStringLiteral("Module file time: %1 UTC").arg(time);
    }
    page.Body = Facts.AuthorDetail.isEmpty() ? kNoDetails : Facts.AuthorDetail;
    return page;
}

QString InstalledModulesText(const std::vector<TQVBibleModule*>& Bibles,
                             const std::vector<TQVDictionaryModule*>& Books,
                             const std::vector<TQVCommentaryModule*>& Commentaries)
{
    QString text = QStringLiteral("<br><b>Bible Modules</b><br>");
    for (const TQVBibleModule* bible : Bibles)
        text += ListLine(bible->ShortTitle(), bible->Title());
    text += QStringLiteral("<br><b>Book Modules</b><br>") + OrNone(ResourceLines(Books, false));
    text += QStringLiteral("<br><b>Commentary Modules</b><br>") + OrNone(ResourceLines(Commentaries, false));
    // The editable modules of both lists are joined before OrNone, so "(None)" appears only when
    // neither has one. These modules are listed a second time here, after their own section above.
    text += QStringLiteral("<br><b>User-Editable Modules</b><br>") +
            OrNone(ResourceLines(Books, true) + ResourceLines(Commentaries, true));
    return text;
}
