#include "tools/widgets/DlgSearchWordsOfChrist.h"

#include "mainwindow/widgets/MainSearchWindows.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/MainServices.h"
#include "tools/widgets/SearchTextBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kHelpContext = 1701;
}

TDlgSearchWordsOfChrist::TDlgSearchWordsOfChrist(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSearchWordsOfChrist"));
    setWindowTitle(QStringLiteral("Search Words of Christ (KJV)"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    RzMruComboBox1 = AddSearchTextBox(this, layout, QStringLiteral("SearchWOC"), "RzMruComboBox1");
    auto* explanation =
        new QLabel(QStringLiteral("This function performs a KJV Bible search restricted to the red-letter "
                                  "words of Christ. All of the advanced Bible search functions apply."),
                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    ButtonHelp = new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("&Help"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonSearch = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-find")), QStringLiteral("Do Search"), this);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSearch->setDefault(true);
    ButtonCancel =
        new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonHelp->setAutoDefault(false);
    ButtonCancel->setAutoDefault(false);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSearch);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    connect(ButtonSearch, &QPushButton::clicked, this, [this] {
        if (!CheckSearchText(this, RzMruComboBox1))
            return;
        RzMruComboBox1->AddToHistory();
        done(kModalResultOk);
    });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(kModalResultCancel); });
    connect(ButtonHelp, &QPushButton::clicked, this, [] {
        if (Main)
            Main->ShowHelpContext(kHelpContext);
    });
    ApplyTouchScaleUp(this);
}

TDlgSearchWordsOfChrist::~TDlgSearchWordsOfChrist()
{
    ReleaseSearchTextBox(RzMruComboBox1);
}

int TDlgSearchWordsOfChrist::Execute()
{
    RzMruComboBox1->setEditText(QString());
    RzMruComboBox1->setFocus();
    const int result = exec();
    return result == QDialog::Rejected ? kModalResultCancel : result;
}
