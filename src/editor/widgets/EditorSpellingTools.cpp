#include "editor/widgets/EditorSpellingTools.h"

#include "editor/html/LiveSpellMarks.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorForm.h"
#include "editor/widgets/SpellCheckDialog.h"
#include "editor/widgets/SpellOptionsDialog.h"
#include "mainwindow/state/StartupFolders.h"
#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"
#include "render/html/MainServices.h"

#include <QPointer>

namespace {

/// The design page's plain text for the spelling dialog: a change is made in the page too.
class TPageSpellDocument : public TStringSpellDocument
{
public:
    TPageSpellDocument(const QString& Text, TEditorDesignView& View) : TStringSpellDocument(Text), FView(View) {}
    void ReplaceRange(int Start, int Length, const QString& Text) override
    {
        TStringSpellDocument::ReplaceRange(Start, Length, Text);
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
    if (!SettingsFolder.isEmpty())
        FOptions = LoadSpellOptions(SpellConfigFileName(SettingsFolder));
}

TEditorSpelling::~TEditorSpelling()
{
    if (FBuilding.valid())
        FBuilding.wait();
}

void TEditorSpelling::Prepare()
{
    if (FChecker || FBuilding.valid())
        return;
    const TQVBibleModule* kjv = FForm.Owner().KJVBible(); // lives as long as the main window
    const QString customDict = SettingsFolder.isEmpty() ? QString() : CustomDictionaryFileName(SettingsFolder);
    const QString learnFile = SettingsFolder.isEmpty() ? QString() : SuggestLearnFileName(SettingsFolder);
    FBuilding = std::async(std::launch::async, [this, kjv, customDict, learnFile] {
        auto checker = std::make_unique<TSpellChecker>(
            FindDictionary(), kjv ? BibleSpellingWords(*kjv) : QStringList(), customDict, learnFile);
        // Handed over on the user-interface thread; dropped with this object if it ends first (its
        // destructor waits for this function to return).
        QMetaObject::invokeMethod(this, [this] { Adopt(); }, Qt::QueuedConnection);
        return checker;
    });
}

void TEditorSpelling::Adopt()
{
    if (!FBuilding.valid())
        return;
    FChecker = FBuilding.get();
    const auto waiting = std::exchange(FWaiting, {});
    for (const auto& command : waiting)
        command(*FChecker);
    Q_EMIT CheckerReady();
}

void TEditorSpelling::WithChecker(std::function<void(TSpellChecker&)> Command)
{
    if (FChecker) {
        Command(*FChecker);
        return;
    }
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
            if (FForm.Editing() && !FForm.CodeMode())
                LiveCheck();
        });
        return;
    }
    // Not waited for: the pass must never hold the window.
    const QPointer<TEditorSpelling> self(this);
    const QPointer<TEditorDesignView> page(&view);
    const int serial = view.PageSerial();
    view.RunScript(QStringLiteral("window.orrindelSpell ? orrindelSpell.text() : null"),
                   [self, page, serial](const QVariant& result) {
                       if (!self || !page || serial != page->PageSerial() || result.isNull() ||
                           self->FForm.CodeMode())
                           return;
                       const QString text = result.toString();
                       TSpellChecker& checker = *self->FChecker;
                       if (text.size() > kLiveSpellLimit || !checker.Available())
                           page->RunScript(QString::fromLatin1(kSpellMarksClearCall));
                       else
                           page->RunScript(SpellMarksCall(text, checker.Check(text, self->FOptions)));
                   });
}

void TEditorSpelling::CheckSpelling()
{
    WithChecker([this](TSpellChecker& checker) {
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
    try {
        if (dialog.ExecuteAndStore(SpellConfigFileName(SettingsFolder)))
            FOptions = dialog.Options();
    } catch (const Exception& e) {
        FForm.ShowMessage(QMessageBox::Critical, e.Message());
    }
}
