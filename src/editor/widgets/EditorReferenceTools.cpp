/*
 * Builds the verse-reference recognizer and uses it to replace the reference at the design page's
 * caret by verse text. The constructor builds it, and EditExclusions builds it again once the
 * dialog has stored settings, so a pointer from Recognizer() must not be kept across that call.
 */
#include "editor/widgets/EditorReferenceTools.h"

#include "editor/html/InsertVerseText.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorForm.h"
#include "editor/widgets/VerseParseExclusionsSet.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/settings/QVProperties.h"
#include "render/html/MainServices.h"

#include <QApplication>

TEditorReferenceTools::TEditorReferenceTools(TEditorForm& Form) : QObject(&Form), FForm(Form)
{
    CreateVerseLinkRegex();
}

TEditorReferenceTools::~TEditorReferenceTools() = default;

void TEditorReferenceTools::CreateVerseLinkRegex()
{
    // Dropped first, so that without the KJV none is left and InsertVerseText returns at once.
    FVerseLinkRegex.reset();
    if (TQVBibleModule* kjv = FForm.Owner().KJVBible())
        FVerseLinkRegex = CreateEditorVerseLinkRegex(*kjv);
}

bool TEditorReferenceTools::EditExclusions()
{
    if (!FExclusionsDialog)
        FExclusionsDialog = new TFormVerseParseExclusionsSet(&FForm);
    if (!FExclusionsDialog->ExecuteAndStore())
        return false;
    CreateVerseLinkRegex();
    return true;
}

void TEditorReferenceTools::InsertVerseText()
{
    if (!FVerseLinkRegex)
        return;
    TEditorDesignView& view = *FForm.DesignView();
    const auto page = view.PlainTextAndCaret();
    TModuleServices& owner = FForm.Owner();
    // The KJV stands in when no Bible is current; with neither, the command only beeps.
    TQVBibleModule* bible = owner.CurrentBible() ? owner.CurrentBible() : owner.KJVBible();
    const std::optional<TVerseTextInsertion> insertion =
        page && bible ? InsertVerseTextAtCursor(page->first, page->second, *FVerseLinkRegex, *bible,
                                                Properties.ExportFormatProperties)
                      : std::nullopt;
    if (!insertion) {
        QApplication::beep();
        return;
    }
    // Selected first, so that the HTML takes the place of the reference.
    view.SelectPlainText(insertion->Start, insertion->Length);
    view.InsertHtml(insertion->Html);
}
