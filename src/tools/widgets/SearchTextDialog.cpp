/*
 * Lays out the frame of a small text search dialog and runs it modally. The constructor builds the
 * history box, an empty body and the button row, and a derived class then fills the body.
 * Execute() blocks until the dialog closes, after which the text can still be read from the box.
 */
#include "tools/widgets/SearchTextDialog.h"

#include "modules/settings/QVProperties.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/DialogServices.h"
#include "tools/widgets/MainSearchWindows.h"
#include "tools/widgets/SearchDialogParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TSearchTextDialog::TSearchTextDialog(QWidget* parent, const QString& MruID, const char* BoxName,
                                     const QString& HelpCaption, int HelpContext)
    : QDialog(parent)
{
    setMinimumWidth(400);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Find text:"), this);
    FSearchBox = new TMRUComboBox(this);
    FSearchBox->setObjectName(QLatin1String(BoxName));
    FSearchBox->SetMruID(MruID);
    FSearchBox->SetAutoComplete(false);
    label->setBuddy(FSearchBox);
    layout->addWidget(label);
    layout->addWidget(FSearchBox);
    if (TSettingsStore* store = MainDialogs ? MainDialogs->RzRegIniFilePrefs() : nullptr)
        FSearchBox->SetHistoryStore(store, kSectionMRUs);

    AddHistoryContextMenu(FSearchBox);

    // Added while empty to hold its place between box and buttons; derived constructors run later,
    // and what they add appears here.
    FBody = new QVBoxLayout;
    layout->addLayout(FBody);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    ButtonHelp = NewHelpButton(this, HelpContext, HelpCaption);
    ButtonSearch = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-find")), QStringLiteral("Do Search"), this);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSearch->setDefault(true);
    ButtonCancel = NewCancelButton(this);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSearch);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    // A blank text returns before done(), so exec() keeps running and the user can type again.
    connect(ButtonSearch, &QPushButton::clicked, this, [this] {
        if (FSearchBox->currentText().trimmed().isEmpty()) {
            ShowSearchDialogMessage(this, QStringLiteral("Please specify text to search for."));
            return;
        }
        done(kModalResultOk);
    });
}

// The box is a child widget, deleted only by the base class destructor, so its pointer is still
// valid in this body.
TSearchTextDialog::~TSearchTextDialog()
{
    // The settings store may go before the dialog.
    FSearchBox->SetHistoryStore(nullptr, QString());
}

int TSearchTextDialog::Execute()
{
    const int result = exec();
    // Escape ends exec() with QDialog::Rejected, which is 0; it is mapped so that callers have one
    // cancel value to test.
    return result == QDialog::Rejected ? kModalResultCancel : result;
}
