/*
 * Collects a search text, a case option and a direction, and leaves the searching to a callback.
 * Execute stores that callback and shows the window; each Find Next then calls it with the current
 * settings. The stored callback is the state the methods share: showEvent closes a dialog that has
 * none, and done drops it, so every new use has to start with Execute. Closing a visible dialog
 * reaches done through QDialog's reject.
 */
#include "panels/widgets/DlgFindInDisplayedText.h"

#include "modules/widgets/CustomScaleWidgets.h"
#include "render/html/DialogServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The form's client size in device-independent pixels; taller only when the note needs it.
constexpr int kClientWidth = 408;
constexpr int kClientHeight = 160;

} // namespace

TDlgFindInDisplayedText::TDlgFindInDisplayedText(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      FFormState(*this, QStringLiteral("FindTextFormState"), false)
{
    setObjectName(QStringLiteral("DlgFindInDisplayedText"));
    setWindowTitle(QStringLiteral("Find..."));
    setModal(false);

    FLabel1 = new QLabel(QStringLiteral("Fiind Text:"), this);
    FLabel1->setObjectName(QStringLiteral("Label1"));
    FEditFindText = new QLineEdit(this);
    FEditFindText->setObjectName(QStringLiteral("EditFindText"));
    FEditFindText->setMaxLength(30);
    FLabel1->setBuddy(FEditFindText);

    FButtonFindNext = new QPushButton(QStringLiteral("Find Next"), this);
    FButtonFindNext->setObjectName(QStringLiteral("ButtonFindNext"));
    // Enter in the search edit presses this button; the other two have autoDefault off, so they
    // cannot become the default when they take the focus.
    FButtonFindNext->setDefault(true);
    FButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    FButtonCancel->setAutoDefault(false);
    FButtonHelp = new QPushButton(QStringLiteral("Help"), this);
    FButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    FButtonHelp->setAutoDefault(false);

    FCheckBoxMatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    FCheckBoxMatchCase->setObjectName(QStringLiteral("CheckBoxMatchCase"));

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setObjectName(QStringLiteral("RadioGroupDirection"));
    FRadioUp = new QRadioButton(QStringLiteral("Up"), direction);
    FRadioDown = new QRadioButton(QStringLiteral("Down"), direction);
    // The two buttons share a parent and so exclude each other, which is why ActionFindNextExecute
    // reads only this one.
    FRadioDown->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->setContentsMargins(8, 2, 8, 4);
    directionLayout->addWidget(FRadioUp, 1);
    directionLayout->addWidget(FRadioDown, 1);

    FLabel2 = new QLabel(
        QStringLiteral(
            "This function performs a simple word or phrase search of the text displayed  in the "
            "selected panel. To search the entire library, module(s), or use more sophisticated "
            "search methods, use the Search Bible or Full Library Search items on the Search menu."),
        this);
    FLabel2->setObjectName(QStringLiteral("Label2"));
    FLabel2->setTextFormat(Qt::PlainText);
    FLabel2->setWordWrap(true);

    // Kept below the client area, out of sight: the note above already names the command.
    FRzURLLabel1 = new QLabel(QStringLiteral("Full Library Search."), this);
    FRzURLLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
    FRzURLLabel1->setTextFormat(Qt::PlainText);
    QFont urlFont = FRzURLLabel1->font();
    urlFont.setUnderline(true);
    FRzURLLabel1->setFont(urlFont);
    FRzURLLabel1->setForegroundRole(QPalette::Highlight);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(FLabel1);
    findRow->addWidget(FEditFindText, 1);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(FCheckBoxMatchCase, 0, Qt::AlignBottom);
    optionsRow->addWidget(direction, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(findRow);
    left->addLayout(optionsRow);
    left->addWidget(FLabel2);
    left->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FButtonFindNext);
    buttons->addWidget(FButtonCancel);
    buttons->addWidget(FButtonHelp);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(FButtonFindNext, &QPushButton::clicked, this, [this] { ActionFindNextExecute(); });
    connect(FButtonCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(FButtonHelp, &QPushButton::clicked, this, [] {
        // Without MainDialogs the button does nothing.
        if (MainDialogs)
            MainDialogs->ShowHelpContext(kHelpContext);
    });

    // Runs before the measuring below, so that changes it makes to the controls count in the fixed
    // size.
    ApplyTouchScaleUp(this);
    // Not resizable: at least the client size above, and as tall as the wrapped note needs.
    const int width = std::max(kClientWidth, minimumSizeHint().width());
    // The wrapped note makes the height depend on the width: if the layout needs 190 pixels the
    // window gets 190, if it needs 140 it stays at 160.
    const int height =
        std::max(kClientHeight, layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                            : minimumSizeHint().height());
    setFixedSize(width, height);
    // The label is in no layout, so it keeps this place: with a height of 160 it starts at 164,
    // four pixels below the visible area.
    FRzURLLabel1->move(8, height + 4);
    FFindTextEvent = nullptr;
}

// A call while the dialog is open replaces caption and callback but keeps the typed text and the
// options.
void TDlgFindInDisplayedText::Execute(TFindTextEvent OnFindText, const QString& FindCaption)
{
    setWindowTitle(FindCaption);
    FFindTextEvent = std::move(OnFindText);
    if (FFindTextEvent) {
        FEditFindText->setFocus();
        FEditFindText->selectAll();
        show();
        raise();
        activateWindow();
    } else {
        close();
    }
}

void TDlgFindInDisplayedText::ActionFindNextExecute()
{
    if (!FFindTextEvent)
        return;
    // A copy: the callback may close the dialog, which detaches it.
    const TFindTextEvent event = FFindTextEvent;
    // An empty text is passed on as well, so the callback has to cope with it.
    event(this, FEditFindText->text(), FCheckBoxMatchCase->isChecked(), FRadioDown->isChecked());
}

void TDlgFindInDisplayedText::showEvent(QShowEvent* event)
{
    if (!FStateRestored) {
        FStateRestored = true;
        // Done once per dialog object; later shows leave the window where it was.
        FFormState.Place();
    }
    QDialog::showEvent(event);
    // Shown without a caller: closed again once the show is complete.
    if (!FFindTextEvent)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because Execute may have attached a callback since this call was
                // queued, and that search must stay open.
                if (!FFindTextEvent)
                    close();
            },
            Qt::QueuedConnection);
}

void TDlgFindInDisplayedText::done(int result)
{
    // Comes before QDialog::done, which hides the window; a call on a hidden dialog saves no
    // position.
    if (isVisible())
        FFormState.Save();
    FFindTextEvent = nullptr;
    QDialog::done(result);
}
