/*
 * Runs the entry editor's spell checking around one checker that a worker builds. Prepare starts
 * the build, the worker queues Adopt on the window's thread, and Adopt takes the checker over and
 * runs the commands WithChecker had put aside. Live marks are set and looked up by scripts whose
 * answers come later, so these are dropped when the page serial has changed meanwhile. Marks are
 * offsets into the page's plain text, and changes made through the checker end in LiveCheck, which
 * marks the page anew.
 */
#include "editor/widgets/EditorSpellingTools.h"

#include "editor/html/LiveSpellMarks.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorForm.h"
#include "editor/widgets/SpellCheckDialog.h"
#include "editor/widgets/SpellOptionsDialog.h"
#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"
#include "platform/StartupFolders.h"
#include "render/html/MainServices.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

/// Suggestions a pop-up menu offers at most.
constexpr int kMenuSuggestions = 8;

/// The design page's plain text for the spelling dialog: a change is made in the page too.
class TPageSpellDocument : public TStringSpellDocument
{
public:
    TPageSpellDocument(const QString& Text, TEditorDesignView& View) : TStringSpellDocument(Text), FView(View) {}
    void ReplaceRange(int Start, int Length, const QString& Text) override
    {
        TStringSpellDocument::ReplaceRange(Start, Length, Text);
        // Only the string has changed so far, so Start and Length still fit the page's old text:
        // "teh" at 4 is selected as 4, 3 and then overwritten. Both texts stay in step for the
        // next offsets.
        ShowRange(Start, Length);
        if (Text.isEmpty())
            FView.Exec(QStringLiteral("delete"));
        else
            FView.InsertPlainText(Text);
    }
    void ShowRange(int Start, int Length) override { FView.SelectPlainText(Start, Length); }

private:
    TEditorDesignView& FView;
};

} // namespace

TEditorSpelling::TEditorSpelling(TEditorForm& Form) : QObject(&Form), FForm(Form)
{
    // Without a settings folder the default options stand.
    if (!SettingsFolder.isEmpty())
        FOptions = LoadSpellOptions(SpellConfigFileName(SettingsFolder));
}

TEditorSpelling::~TEditorSpelling() = default;

void TEditorSpelling::Prepare()
{
    // Makes repeated calls harmless: one build at a time, and none once the checker exists.
    if (FChecker || FBuilding.Running())
        return;
    const TQVBibleModule* kjv = FForm.Owner().KJVBible(); // lives as long as the main window
    const QString customDict = SettingsFolder.isEmpty() ? QString() : CustomDictionaryFileName(SettingsFolder);
    const QString learnFile = SettingsFolder.isEmpty() ? QString() : SuggestLearnFileName(SettingsFolder);
    // The file names are worked out before the start and copied in, so the worker does not read
    // SettingsFolder itself.
    FBuilding.Start([this, kjv, customDict, learnFile](std::stop_token stop) {
        auto checker =
            std::make_unique<TSpellChecker>(FindDictionary(), kjv ? BibleSpellingWords(*kjv) : QStringList(),
                                            customDict, learnFile, TSpellLoadControl{stop, {}});
        // Handed over on the user-interface thread; dropped with this object if it ends first (its
        // build stops the load and waits for this function to return).
        if (!checker->Abandoned())
            QMetaObject::invokeMethod(this, [this] { Adopt(); }, Qt::QueuedConnection);
        return checker;
    });
}

void TEditorSpelling::Adopt()
{
    if (!FBuilding.Running())
        return;
    FChecker = FBuilding.Take();
    // Emptied before the commands run, so each runs once and a dialog opened by one of them cannot
    // disturb the loop. FChecker is already set, so a command that calls WithChecker is served at
    // once.
    const auto waiting = std::exchange(FWaiting, {});
    for (const auto& command : waiting)
        command(*FChecker);
    // Comes after the waiting commands: a spelling dialog opened by one of them holds the signal
    // back until it closes.
    Q_EMIT CheckerReady();
}

void TEditorSpelling::WithChecker(std::function<void(TSpellChecker&)> Command)
{
    if (FChecker) {
        Command(*FChecker);
        return;
    }
    // Commands that come during one build wait together and run in the order they came.
    FWaiting.push_back(std::move(Command));
    Prepare();
}

void TEditorSpelling::LiveCheck()
{
    TEditorDesignView& view = *FForm.DesignView();
    if (!FOptions.LiveSpelling) {
        view.RunScript(QString::fromLatin1(kSpellMarksClearCall));
        return;
    }
    if (!FChecker) {
        // Once built, the pass runs with the text as it stands then.
        WithChecker([this](TSpellChecker&) {
            // The entry may have been closed or switched to code mode during the build. The inner
            // call finds FChecker set and so does not come back to this branch.
            if (FForm.Editing() && !FForm.CodeMode())
                LiveCheck();
        });
        return;
    }
    // Not waited for: the pass must never hold the window.
    const QPointer<TEditorSpelling> self(this);
    const QPointer<TEditorDesignView> page(&view);
    const int serial = view.PageSerial();
    // A longer text comes back as false, its marks gone: it is not checked live.
    view.RunScript(QStringLiteral("window.orrindelSpell ? orrindelSpell.textWithin(%1) : null")
                       .arg(kLiveSpellLimit),
                   [self, page, serial](const QVariant& result) {
                       // The answer may arrive after the view is gone or has loaded another
                       // document, whose offsets would differ. Anything but a string means a text
                       // over the limit or a page without the script, and there is nothing to
                       // check.
                       if (!self || !page || serial != page->PageSerial() ||
                           result.typeId() != QMetaType::QString || self->FForm.CodeMode())
                           return;
                       const QString text = result.toString();
                       TSpellChecker& checker = *self->FChecker;
                       // Without a dictionary, marks left in the page are cleared rather than
                       // kept.
                       if (text.size() > kLiveSpellLimit || !checker.Available())
                           page->RunScript(QString::fromLatin1(kSpellMarksClearCall));
                       else
                           page->RunScript(SpellMarksCall(text, checker.Check(text, self->FOptions)));
                   });
}

void TEditorSpelling::CheckSpelling()
{
    WithChecker([this](TSpellChecker& checker) {
        // Asked when the command runs, not when F7 was pressed, since a build may lie between the
        // two.
        if (FForm.Editing() && !FForm.CodeMode())
            RunCheckDialog(checker);
    });
}

void TEditorSpelling::RunCheckDialog(TSpellChecker& Checker)
{
    if (!Checker.Available()) {
        FForm.ShowMessage(QMessageBox::Warning, QStringLiteral("Spelling is not available: no dictionary was found."));
        return;
    }
    TEditorDesignView& view = *FForm.DesignView();
    const auto page = view.PlainTextAndCaret();
    if (!page) {
        FForm.ReportLostText();
        return;
    }
    // The document and the dialog work on references to the view and the checker. exec() returns
    // only when the dialog closes, and Prepare makes no second checker while one exists.
    TPageSpellDocument document(page->first, view);
    TSpellCheckDialog dialog(Checker, document, FOptions, &FForm);
    dialog.Start(page->second);
    dialog.exec();
}

void TEditorSpelling::SpellingSetup()
{
    if (SettingsFolder.isEmpty())
        return;
    TSpellOptionsDialog dialog(&FForm);
    // Storing may raise; FOptions is then not assigned and the former options stay in use. The
    // marks are not redrawn here: the next LiveCheck applies new options.
    try {
        if (dialog.ExecuteAndStore(SpellConfigFileName(SettingsFolder)))
            FOptions = dialog.Options();
    } catch (const Exception& e) {
        FForm.ShowMessage(QMessageBox::Critical, e.Message());
    }
}

void TEditorSpelling::MarkAt(const QPoint& ViewPos, std::function<void(std::optional<TSpellMark>)> Done)
{
    TEditorDesignView& view = *FForm.DesignView();
    // Done is called before MarkAt returns here, but from the page's answer otherwise, so a caller
    // must cope with both.
    if (!FChecker || !FChecker->Available() || !FOptions.LiveSpelling) {
        Done(std::nullopt);
        return;
    }
    // The script expects CSS pixels: at zoom 1.5 a point 300 pixels from the left becomes 200. A
    // zoom of 0 counts as 1, which avoids a division by zero.
    const qreal zoom = view.zoomFactor() > 0 ? view.zoomFactor() : 1.0;
    const QPointF css = QPointF(ViewPos) / zoom;
    const QPointer<TEditorDesignView> page(&view);
    const int serial = view.PageSerial();
    view.RunScript(
        QStringLiteral("window.orrindelSpell ? orrindelSpell.markAt(%1,%2) : null").arg(css.x()).arg(css.y()),
        [page, serial, Done = std::move(Done)](const QVariant& result) {
            const QVariantMap mark = result.toMap();
            if (!page || serial != page->PageSerial() || mark.isEmpty()) {
                Done(std::nullopt);
                return;
            }
            TSpellMark found;
            found.Start = mark.value(QStringLiteral("s")).toInt();
            found.Length = mark.value(QStringLiteral("l")).toInt();
            found.Word = mark.value(QStringLiteral("w")).toString();
            found.Repeated = mark.value(QStringLiteral("r")).toBool();
            found.SpaceBefore = mark.value(QStringLiteral("b")).toInt();
            // Checks the page's answer before its offsets are used: a five-letter word must come
            // with length 5, and the space before it cannot reach back past the start of the text,
            // because AddMarkCommands subtracts it from Start.
            if (found.Start < 0 || found.Length <= 0 || found.Word.size() != found.Length ||
                found.SpaceBefore < 0 || found.SpaceBefore > found.Start)
                Done(std::nullopt);
            else
                Done(found);
        });
}

void TEditorSpelling::AddMarkCommands(QMenu& Menu, const TSpellMark& Mark)
{
    if (!FChecker)
        return;
    // The actions hold this view as a plain pointer and copies of the mark's offsets, so the menu
    // must not outlive the view or be used after the text has changed.
    TEditorDesignView* view = FForm.DesignView();
    if (Mark.Repeated) {
        Menu.addAction(QStringLiteral("Delete Repeated Word"), this, [view, Mark] {
            // The white space before the word goes too: in "the the" the mark is at 4 with length
            // 3 and one space, so 4 characters from 3 are deleted and "the" is left.
            view->SelectPlainText(Mark.Start - Mark.SpaceBefore, Mark.Length + Mark.SpaceBefore);
            view->Exec(QStringLiteral("delete"));
        });
    } else {
        QStringList suggestions = FChecker->Suggestions(Mark.Word);
        if (suggestions.size() > kMenuSuggestions)
            suggestions.resize(kMenuSuggestions);
        if (suggestions.isEmpty())
            Menu.addAction(QStringLiteral("(no suggestions)"))->setEnabled(false);
        for (const QString& suggestion : std::as_const(suggestions)) {
            QAction* action = Menu.addAction(
                suggestion, this, [this, Mark, suggestion] { ReplaceMark(Mark, suggestion, false); });
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
        Menu.addSeparator();
    }
    // Handled by the page's script alone; the checker does not learn of it, unlike with "Ignore
    // All".
    Menu.addAction(QStringLiteral("Ignore"), this, [view, Mark] {
        view->RunScript(QStringLiteral("window.orrindelSpell && orrindelSpell.ignore(%1,%2)")
                            .arg(Mark.Start)
                            .arg(Mark.Length));
    });
    // The commands below concern a word's spelling, so the menu for a repeated word ends here.
    if (Mark.Repeated)
        return;
    Menu.addAction(QStringLiteral("Ignore All"), this, [this, word = Mark.Word] {
        ChangeChecker([word](TSpellChecker& checker) { checker.IgnoreAll(word); });
    });
    Menu.addAction(QStringLiteral("Add to dictionary"), this, [this, word = Mark.Word] {
        ChangeChecker([word](TSpellChecker& checker) { checker.Add(word); });
    });
    // mid() copes with shorter lists: 12 suggestions are cut to 8, and 3 stay 3.
    const QStringList suggestions = FChecker->Suggestions(Mark.Word).mid(0, kMenuSuggestions);
    QMenu* changeAll = Menu.addMenu(QStringLiteral("Change All"));
    changeAll->setEnabled(!suggestions.isEmpty());
    for (const QString& suggestion : suggestions)
        changeAll->addAction(suggestion, this,
                             [this, Mark, suggestion] { ReplaceMark(Mark, suggestion, true); });
    Menu.addAction(QStringLiteral("Spelling..."), this, [this, view, Mark] {
        view->SelectPlainText(Mark.Start, Mark.Length); // the dialog starts at the selection
        CheckSpelling();
    });
}

void TEditorSpelling::ReplaceMark(const TSpellMark& Mark, const QString& Text, bool All)
{
    TEditorDesignView* view = FForm.DesignView();
    if (All) {
        // Drops the selection and puts the caret at the start of the body, so that ReplaceAll
        // starts from a known place.
        view->RunScript(QStringLiteral("document.body && getSelection().collapse(document.body, 0)"));
        view->ReplaceAll(Mark.Word, Text, true, true);
    } else {
        view->SelectPlainText(Mark.Start, Mark.Length);
        view->InsertPlainText(Text);
    }
    // Comes after the change in the page, so that the LiveCheck in ChangeChecker asks for the text
    // with the replacement in it.
    ChangeChecker([word = Mark.Word, Text](TSpellChecker& checker) { checker.Learn(word, Text); });
}

void TEditorSpelling::ChangeChecker(const std::function<void(TSpellChecker&)>& Command)
{
    if (!FChecker)
        return;
    try {
        Command(*FChecker);
    } catch (const Exception& e) {
        FForm.ShowMessage(QMessageBox::Warning, e.Message());
    }
    // Stands outside the try block, so the page is marked anew after a reported failure as well.
    LiveCheck();
}
