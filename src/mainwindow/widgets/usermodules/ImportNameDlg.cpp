/*
 * Asks for a new title and abbreviation, and lets OK close the dialog only when CheckModuleNames
 * reports no errors. A click on OK trims both edits, gets the context to check against, and then
 * either accepts or shows the errors and stays open. The accepted names are left in the two edits.
 */
#include "mainwindow/widgets/usermodules/ImportNameDlg.h"

#include "mainwindow/widgets/layouts/CustomLayoutManager.h"
#include "mainwindow/widgets/usermodules/BookRangeDlg.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "render/html/DialogServices.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The edits hold no more characters than the module header's fields; the byte limits of UTF-8 text
// are checked on OK.
constexpr int kImportNameDlgMaxTitleLength = 59;
// QLineEdit counts UTF-16 units, not bytes: nine letters "é" fit here but take 18 bytes in UTF-8.
constexpr int kMaxAbbreviationLength = 9;
constexpr int kMinimumEditWidth = 320; ///< design pixels

} // namespace

TImportNameDlg::TImportNameDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportNameDlg"));
    setWindowTitle(QStringLiteral("New Note Set Title"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    LabelOldName = new QLabel(this);
    LabelOldName->setObjectName(QStringLiteral("LabelOldName"));
    // Shows a name containing markup characters literally; the label's default format would guess
    // whether it is rich text.
    LabelOldName->setTextFormat(Qt::PlainText);
    LabelOldName->setWordWrap(true);
    EditNewName = new QLineEdit(this);
    EditNewName->setObjectName(QStringLiteral("EditNewName"));
    EditNewName->setMaxLength(kImportNameDlgMaxTitleLength);
    EditNewName->setMinimumWidth(kMinimumEditWidth);
    EditNewAbbreviation = new QLineEdit(this);
    EditNewAbbreviation->setObjectName(QStringLiteral("EditNewAbbreviation"));
    EditNewAbbreviation->setMaxLength(kMaxAbbreviationLength);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("New Title:"), EditNewName);
    form->addRow(QStringLiteral("New Abbreviation:"), EditNewAbbreviation);

    auto* buttons = new QDialogButtonBox(this);
    // Has to come before the connections below, because it sets OKBtn and CancelBtn.
    AddOKCancelButtons(*buttons, OKBtn, CancelBtn);
    HelpBtn = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // OK is checked before the dialog closes: the box's accepted signal is not used.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // Connected directly, since none of the box's own signals are used in this dialog.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelOldName);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ApplyTouchScaleUp(this);
}

void TImportNameDlg::OKBtnClick()
{
    // The trimmed text is written back, so the names that are checked are the ones left in the
    // edits: " Notes " becomes "Notes".
    EditNewName->setText(EditNewName->text().trimmed());
    EditNewAbbreviation->setText(EditNewAbbreviation->text().trimmed());
    // NameContext is optional; when it is not set, the check runs with a default-constructed
    // context.
    const TModuleNameContext context = NameContext ? NameContext(NameChangingModule) : TModuleNameContext{};
    const QString errors = CheckModuleNames(EditNewName->text(), EditNewAbbreviation->text(), context);
    if (errors.isEmpty()) {
        accept();
        return;
    }
    // The dialog stays open with the entered names, so the user can correct them and press OK
    // again.
    ShowLayoutMessage(this, QMessageBox::Critical, errors, QMessageBox::Ok);
}

void TImportNameDlg::HelpBtnClick()
{
    // A help context of 0 stands for no help topic, and the click then does nothing.
    if (MainDialogs && FHelpContext != 0)
        MainDialogs->ShowHelpContext(FHelpContext);
}
