/*
 * Sorts library modules into three lists of captioned buttons, narrows them by a typed filter, and
 * writes each button's image index and hint. SetModules does the slow part once: it builds each
 * caption with a lower-case copy and sorts them by category, so it must run before Categories has
 * anything to return. Buttons carry indexes into the unfiltered module list, which is also what
 * ToggleShowTab takes. The filter string belongs to the caller, who lets ApplyFilterKey edit it
 * and then passes it to Categories and FilterStatusText.
 */
#include "editor/html/ResourceChooserList.h"

#include <QStringList>

#include <algorithm>

namespace {

// BuildModuleHint joins with this and HintAsRichText splits on it, so both must go on using the
// same constant.
const QString kLineEnd = QStringLiteral("\r\n");
// HintAsRichText recognises the font tags by comparing whole lines, so nothing else may share a
// line with them.
const QString kFontOpen = QStringLiteral("<font size=1>");
const QString kFontClose = QStringLiteral("</font>");

struct TCategoryTexts
{
    const char* PanelTab; ///< "... panel tab: "
    const char* Shows;    ///< the tab shows by default
    const char* DoesNotShow;
    const char* Click;
};

// Indexed directly by TChooserCategory, so the rows must keep the order of the enumerators.
const TCategoryTexts kCategoryTexts[kChooserCategoryCount] = {
    {"Bible panel tab: ", "This module shows its tab in the Bible panel by default. (Shift-click to toggle.)",
     "This module does not show its tab in the Bible panel by default. (Shift-click to toggle.)",
     "Click this item to open it in the Bible panel. Right-click for more options."},
    {"Books and Dictionaries panel tab: ",
     "This module shows its tab in the Books panel by default. (Shift-click to toggle.)",
     "This module does not show its tab in the Books panel by default. (Shift-click to toggle.)",
     "Click this item to open it in the Books and Dictionaries panel. Right-click for more options."},
    {"Commentary panel tab: ",
     "This module shows its tab in the Commentary panel by default. (Shift-click to toggle.)",
     "This module does not show its tab in the Commentary panel by default. (Shift-click to toggle.)",
     "Click this item to open it in the Commentary panel. Right-click for more options."},
};

} // namespace

QString ChooserCategoryName(TChooserCategory Category)
{
    switch (Category) {
    case ccBibles:
        return QStringLiteral("Bibles");
    case ccBooks:
        return QStringLiteral("Books and Dictionaries");
    case ccCommentaries:
        return QStringLiteral("Commentaries");
    }
    // Reached only with a value outside the three enumerators; the caption is then a null string.
    return {};
}

QString ChooserCaption(const TChooserModule& Module)
{
    return QStringLiteral("%1 [%2]").arg(Module.Title, Module.ShortTitle);
}

int ModuleImageIndex(const TChooserModule& Module)
{
    // Bibles are settled before UserEditable is looked at, so even a Bible with that flag set gets
    // no edit image.
    if (Module.Category == ccBibles)
        return Module.ShowTab ? ciTab : ciNeither;
    if (Module.UserEditable)
        return Module.ShowTab ? ciBoth : ciEdit;
    return Module.ShowTab ? ciTab : ciNeither;
}

QString BuildModuleHint(const TChooserModule& Module)
{
    // The category is used as an index without a check, so it must be one of the three
    // enumerators.
    const TCategoryTexts& texts = kCategoryTexts[Module.Category];
    QStringList lines;
    lines << QStringLiteral("<b>") + Module.Title.toHtmlEscaped() + QStringLiteral("</b>");
    lines << QLatin1String(texts.PanelTab) + QStringLiteral("<b>") + Module.ShortTitle.toHtmlEscaped() +
                 QStringLiteral("</b>");
    lines << kFontOpen;
    // AlwaysShowsTab wins over ShowTab, whose value then has no effect on the hint.
    if (Module.AlwaysShowsTab)
        lines << QStringLiteral("This module always shows its library tab in the Bible panel.");
    else
        lines << QLatin1String(Module.ShowTab ? texts.Shows : texts.DoesNotShow);
    // The empty string becomes a blank line that sets the sentence apart.
    if (Module.UserEditable)
        lines << QString() << QStringLiteral("This is a user-editable module.");
    lines << QString() << QLatin1String(texts.Click) << kFontClose;
    // join() puts line ends only between lines, so the last one gets its own here.
    return lines.join(kLineEnd) + kLineEnd;
}

QString HintAsRichText(const QString& Hint)
{
    // The font tags stand on lines of their own and break no line.
    QString out;
    const QStringList lines = Hint.split(kLineEnd);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The hint's closing CR LF leaves an empty last piece after the split, which would add a
        // stray break. Empty pieces further up are real blank lines: "a", "", "b", "" becomes
        // "a<br><br>b<br>".
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        out += line;
        if (line != kFontOpen && line != kFontClose)
            out += QStringLiteral("<br>");
    }
    return out;
}

void TResourceChooserList::SetModules(std::vector<TChooserModule> Modules, bool OnlyUserModules)
{
    FModules = std::move(Modules);
    // Emptied first, so a second call replaces the earlier lists instead of adding to them.
    for (std::vector<TEntry>& category : FSorted)
        category.clear();
    for (std::size_t i = 0; i < FModules.size(); ++i) {
        const TChooserModule& module = FModules[i];
        if (OnlyUserModules && (module.Category == ccBibles || !module.UserEditable))
            continue;
        const QString caption = ChooserCaption(module);
        // The index counts positions in FModules, not in the kept entries, so it stays right when
        // modules before it were skipped.
        FSorted[module.Category].push_back({caption, caption.toLower(), int(i)});
    }
    // Being stable, the sort leaves modules with equal captions in the order they were given.
    // Capitals come before small letters: "Zeta" stands before "alpha".
    for (std::vector<TEntry>& category : FSorted)
        std::stable_sort(category.begin(), category.end(), [](const TEntry& a, const TEntry& b) {
            return QString::compare(a.Caption, b.Caption, Qt::CaseSensitive) < 0;
        });
}

bool TResourceChooserList::ToggleShowTab(int Module)
{
    // The range tests must precede the flag test, which indexes FModules.
    if (Module < 0 || std::size_t(Module) >= FModules.size() || FModules[std::size_t(Module)].AlwaysShowsTab)
        return false;
    TChooserModule& module = FModules[std::size_t(Module)];
    // No caption depends on this flag, so FSorted stays valid; the image and hint do depend on it
    // and have to be fetched again.
    module.ShowTab = !module.ShowTab;
    return true;
}

TChooserCategories TResourceChooserList::Categories(const QString& Filter) const
{
    TChooserCategories out;
    const QString lower = Filter.toLower();
    for (int c = 0; c < kChooserCategoryCount; ++c) {
        TChooserCategoryView& view = out[std::size_t(c)];
        view.Buttons.reserve(FSorted[std::size_t(c)].size());
        // The whole caption is searched, brackets and short title included, so "[k" finds modules
        // whose short title begins with K.
        for (const TEntry& entry : FSorted[std::size_t(c)])
            if (lower.isEmpty() || entry.Lower.contains(lower))
                view.Buttons.push_back({entry.Caption, entry.Module});
        view.Caption = ChooserCategoryName(TChooserCategory(c));
        // The count is added even when it is zero; a category without matches stays in the result
        // as "Bibles (0)".
        if (!Filter.isEmpty())
            view.Caption = QStringLiteral("%1 (%2)").arg(view.Caption).arg(view.Buttons.size());
    }
    return out;
}

TFilterKey ApplyFilterKey(QString& FilterText, int Key, const QString& Text)
{
    if (Key == Qt::Key_Backspace) {
        if (FilterText.isEmpty())
            return TFilterKey::fkUnchanged;
        FilterText.chop(1);
        return TFilterKey::fkChanged;
    }
    // Esc works in two steps: the first press empties the filter, and the next one, finding it
    // empty, asks to close.
    if (Key == Qt::Key_Escape) {
        if (FilterText.isEmpty())
            return TFilterKey::fkClose;
        FilterText.clear();
        return TFilterKey::fkChanged;
    }
    // Keys without text, such as the arrows, fail the size test, and Enter's control character
    // lies below 32, so both fall through to fkIgnored.
    if (Text.size() == 1 && Text[0].unicode() >= 32 && Text[0].unicode() <= 126) {
        FilterText += Text;
        return TFilterKey::fkChanged;
    }
    return TFilterKey::fkIgnored;
}

QString FilterStatusText(const QString& FilterText)
{
    if (FilterText.isEmpty())
        return QStringLiteral("Start typing text to filter.");
    return QStringLiteral("Filter: \"%1\" (ESC clears filter)").arg(FilterText);
}
