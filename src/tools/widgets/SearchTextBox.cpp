/*
 * Builds the labelled history box of the small search dialogs, ties it to the main window's
 * settings and checks its text. A dialog adds the box while building its layout, runs the check
 * before it searches, and releases the box while the settings store still exists.
 */
#include "tools/widgets/SearchTextBox.h"

#include "modules/settings/QVProperties.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/MainServices.h"
#include "tools/widgets/SearchDialogMessages.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <memory>

TMRUComboBox* AddSearchTextBox(QWidget* Dialog, QBoxLayout* Layout, const QString& MruID, const char* ObjectName)
{
    auto* label = new QLabel(QStringLiteral("Find text:"), Dialog);
    auto* box = new TMRUComboBox(Dialog);
    box->setObjectName(QLatin1String(ObjectName));
    box->SetMruID(MruID);
    box->SetAutoComplete(false);
    label->setBuddy(box);
    Layout->addWidget(label);
    Layout->addWidget(box);
    if (TSettingsStore* store = Main ? Main->RzRegIniFilePrefs() : nullptr)
        box->SetHistoryStore(store, kSectionMRUs);
    // The box owns this one action, and QMenu::addAction() does not take ownership, so the action
    // outlives each pop-up menu.
    auto* remove = new QAction(QStringLiteral("&Remove item from history list"), box);
    remove->setObjectName(QStringLiteral("RemoveFromHistory"));
    QObject::connect(remove, &QAction::triggered, box, [box] { box->RemoveFromHistory(box->currentText()); });
    QLineEdit* edit = box->lineEdit();
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QLineEdit::customContextMenuRequested, box, [box, edit, remove](const QPoint& At) {
        // The caller owns the standard menu; exec() blocks until it closes, so it is freed only
        // afterwards.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        menu->addSeparator();
        // Worked out at each opening, since both the text and the history change between openings.
        remove->setEnabled(box->History().contains(box->currentText()));
        menu->addAction(remove);
        menu->exec(edit->mapToGlobal(At));
    });
    return box;
}

void ReleaseSearchTextBox(TMRUComboBox* Box)
{
    if (Box)
        Box->SetHistoryStore(nullptr, QString());
}

bool CheckSearchText(QWidget* Dialog, const TMRUComboBox* Box)
{
    if (!Box->currentText().trimmed().isEmpty())
        return true;
    ShowSearchDialogMessage(Dialog, QStringLiteral("Please specify text to search for."));
    return false;
}
