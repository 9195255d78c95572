/*
 * Asks in a modal dialog for the title to save the current layout under; the saving itself is not
 * done here. The user types a new title or picks one from the combo box, and `ButtonOKClick`
 * decides whether the dialog may close: it trims the title, refuses an empty one and asks before a
 * selected entry is overwritten. Its questions and notices go through `Confirm` and `ShowMessage`,
 * which the constructor points at `ShowLayoutMessage`.
 */
#include "mainwindow/widgets/layouts/CustomLayoutManager.h"

#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/ForceFormOnDesktop.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxTitleLength = 40;
constexpr int kTitleWidth = 300; ///< design pixels

} // namespace

QMessageBox::StandardButton ShowLayoutMessage(QWidget* Parent, QMessageBox::Icon Icon, const QString& Text,
                                              QMessageBox::StandardButtons Buttons)
{
    // Titles are the user's own text: shown as it stands, never as markup.
    QMessageBox box(Icon, QApplication::applicationDisplayName(), Text, Buttons, Parent);
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

TFormCustomLayoutManager::TFormCustomLayoutManager(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgCustomLayoutManager"));
    setWindowTitle(QStringLiteral("Save Current Layout"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* text = new QLabel(
        QStringLiteral("Please enter a new title or select from the existing custom layouts."), this);
    text->setWordWrap(true);
    RzComboBoxTitle = new QComboBox(this);
    RzComboBoxTitle->setObjectName(QStringLiteral("RzComboBoxTitle"));
    RzComboBoxTitle->setEditable(true);
    // Otherwise Enter would add the typed text to the list, and a new title could then pass for an
    // existing layout.
    RzComboBoxTitle->setInsertPolicy(QComboBox::NoInsert);
    RzComboBoxTitle->lineEdit()->setMaxLength(kMaxTitleLength);
    RzComboBoxTitle->setMinimumWidth(kTitleWidth);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(RzComboBoxTitle);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Closing the question with Escape counts as No.
    Confirm = [this](const QString& Question) {
        return ShowLayoutMessage(this, QMessageBox::Question, Question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ShowMessage = [this](const QString& Text) {
        ShowLayoutMessage(this, QMessageBox::Information, Text, QMessageBox::Ok);
    };
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last, when all the child widgets exist.
    ApplyTouchScaleUp(this);
}

int TFormCustomLayoutManager::SelectedIndex() const
{
    // An entry counts as selected only while the box shows its title: typing changes the text and
    // makes the title a new one.
    const int index = RzComboBoxTitle->currentIndex();
    // With "Study" at index 0 picked and then edited to "Study 2", the combo box may still report
    // index 0; the texts differ, so the result is -1.
    return index >= 0 && RzComboBoxTitle->itemText(index) == RzComboBoxTitle->currentText() ? index : -1;
}

void TFormCustomLayoutManager::showEvent(QShowEvent* event)
{
    // Sized before it is centred, since the centre depends on the final size.
    adjustSize();
    CenterFormOnOwner(this);
    QDialog::showEvent(event);
    RzComboBoxTitle->setFocus();
    RzComboBoxTitle->lineEdit()->selectAll();
}

void TFormCustomLayoutManager::ButtonOKClick()
{
    const QString title = RzComboBoxTitle->currentText().trimmed();
    // Writing the trimmed text back keeps an entry selected when only blanks were added.
    const int selected = SelectedIndex();
    RzComboBoxTitle->setEditText(title);
    if (selected >= 0 && RzComboBoxTitle->itemText(selected) == title)
        RzComboBoxTitle->setCurrentIndex(selected);
    // A title of blanks only is empty after trimming. Returning without `accept` keeps the dialog
    // open for another try.
    if (title.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter a title for the layout."));
        return;
    }
    // Looked up again because the text has changed: "Study " did not match its entry before, but
    // the trimmed "Study" does, so the overwrite question is asked.
    if (SelectedIndex() >= 0 &&
        !Confirm(QStringLiteral("Saving the current layout will overwrite the existing saved layout. Proceed?")))
        return;
    accept();
}
