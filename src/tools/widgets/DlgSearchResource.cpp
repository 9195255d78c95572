#include "tools/widgets/DlgSearchResource.h"

#include "mainwindow/widgets/MainSearchWindows.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/MainServices.h"
#include "tools/widgets/SearchTextBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kHelpContext = 1240;
}

TDlgSearchResource::TDlgSearchResource(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSearchResource"));
    setWindowTitle(QStringLiteral("Search Resource"));
    setMinimumWidth(400);
    auto* layout = new QVBoxLayout(this);
    RzMRUComboBox1 = AddSearchTextBox(this, layout, QStringLiteral("SearchResource"), "RzMRUComboBox1");
    auto* explanation = new QLabel(
        QStringLiteral("This function performs a simple word or phrase search on the selected library resource. "
                       "To search the entire library or use more sophisticated search methods, use the"),
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    LabelFullLibrarySearch = new QLabel(QStringLiteral("<a href=\"#\">Full Library Search.</a>"), this);
    LabelFullLibrarySearch->setObjectName(QStringLiteral("LabelFullLibrarySearch"));
    LabelFullLibrarySearch->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    layout->addWidget(LabelFullLibrarySearch);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    ButtonHelp = new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("&Help"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    OKBtn = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-find")), QStringLiteral("Do Search"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    ButtonHelp->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (CheckSearchText(this, RzMRUComboBox1))
            done(kModalResultOk);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kModalResultCancel); });
    connect(LabelFullLibrarySearch, &QLabel::linkActivated, this, [this] { done(kModalResultRetry); });
    connect(ButtonHelp, &QPushButton::clicked, this, [] {
        if (Main)
            Main->ShowHelpContext(kHelpContext);
    });
    ApplyTouchScaleUp(this);
}

TDlgSearchResource::~TDlgSearchResource()
{
    ReleaseSearchTextBox(RzMRUComboBox1);
}

int TDlgSearchResource::Execute()
{
    const int result = exec();
    return result == QDialog::Rejected ? kModalResultCancel : result;
}

void TDlgSearchResource::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    RzMRUComboBox1->setFocus();
    RzMRUComboBox1->lineEdit()->selectAll();
}

void TDlgSearchResource::hideEvent(QHideEvent* Event)
{
    RzMRUComboBox1->AddToHistory();
    QDialog::hideEvent(Event);
}
