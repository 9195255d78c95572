#include "panels/widgets/DlgBibleSearchResultDetails.h"

#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/models/SearchReport.h"
#include "panels/widgets/ViewDialogMenu.h"
#include "platform/IdleDispatcher.h"
#include "render/html/MainServices.h"
#include "render/links/QVLink.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kSyncLinkAction = QStringLiteral("activeverselist");

QPointer<TFormBibleSearchResultDetails>& TheForm()
{
    static QPointer<TFormBibleSearchResultDetails> form;
    return form;
}

} // namespace

TFormBibleSearchResultDetails* FormBibleSearchResultDetails()
{
    QPointer<TFormBibleSearchResultDetails>& form = TheForm();
    if (!form) {
        form = new TFormBibleSearchResultDetails();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form.data(),
                         [] { FreeFormBibleSearchResultDetails(); });
    }
    return form;
}

void FreeFormBibleSearchResultDetails()
{
    delete TheForm().data();
}

TFormBibleSearchResultDetails::TFormBibleSearchResultDetails(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      FFormState(*this, QStringLiteral("BibleSearchInfoDlg"), true)
{
    // Controls.
    setObjectName(QStringLiteral("FormBibleSearchResultDetails"));
    setWindowTitle(QStringLiteral("Bible Search Result Information and Statistics"));
    setModal(false);

    FLabelSearchInfoCaption = new QLabel(QStringLiteral("Search Info"), this);
    FLabelSearchInfoCaption->setObjectName(QStringLiteral("LabelSearchInfoCaption"));
    FLabelSearchInfoCaption->setTextFormat(Qt::PlainText); // a list description, shown as written
    QFont captionFont = FLabelSearchInfoCaption->font();
    captionFont.setBold(true);
    captionFont.setPixelSize(13);
    FLabelSearchInfoCaption->setFont(captionFont);

    FListBox1 = new QListWidget(this);
    FListBox1->setObjectName(QStringLiteral("ListBox1"));
    FListBox1->setFixedHeight(107);

    auto* rzPanel1 = new QFrame(this);
    rzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    rzPanel1->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QVBoxLayout(rzPanel1);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    FrameResourceView1 = new TFrameResourceView(rzPanel1);
    FrameResourceView1->setObjectName(QStringLiteral("FrameResourceView1"));
    FrameResourceView1->SetDoDblClickAction(false);
    panelLayout->addWidget(FrameResourceView1);

    FButtonDone = new QPushButton(QStringLiteral("Close"), this);
    FButtonDone->setObjectName(QStringLiteral("ButtonDone"));
    FButtonDone->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FButtonDone);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(FLabelSearchInfoCaption);
    layout->addWidget(FListBox1);
    layout->addWidget(rzPanel1, 1);
    layout->addLayout(buttons);
    resize(688, 486);
    setMinimumSize(320, 300);

    // Actions: the view's context menu and their keys, which work anywhere in the window.
    FViewMenu = new TViewDialogMenu(*this, *FrameResourceView1, false);
    FActionCopy = FViewMenu->Copy;
    FActionSelectAll = FViewMenu->SelectAll;
    FActionPrint = FViewMenu->Print;
    FPopupMenu1 = FViewMenu->Menu;

    // Connections.
    connect(FButtonDone, &QPushButton::clicked, this, [this] { done(1); });
    // The list's click comes with a click and with every move of the selected line by the keys. Not
    // with the current line alone: the list makes its first line current, unselected, when it first
    // takes the focus (as the window is activated), which must not scroll the report away from the
    // heading it was opened at.
    connect(FListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(FListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    FrameResourceView1->SetOnCustomLinkClick([this](QObject* sender, const QString& url, bool& handled) {
        CustomLinkClick(sender, url, handled);
    });

    // Initial state.
    ApplyTouchScaleUp(this);
}

TFormBibleSearchResultDetails::~TFormBibleSearchResultDetails()
{
    // A window deleted while it shows lets its panel go as hiding would.
    if (FOnAttachedDlgClose) {
        const std::function<void(QObject*)> close = std::move(FOnAttachedDlgClose);
        FOnAttachedDlgClose = nullptr;
        close(this);
    }
}

void TFormBibleSearchResultDetails::ShowInfo(const QString& DisplaySource,
                                             std::function<void(QObject*)> OnDlgClose,
                                             TOnVerseListSyncToVerse OnSyncToVerse,
                                             const QString& InfoCaption, const QStringList& AHeadings,
                                             const QString& ScrollToID)
{
    if (FOnAttachedDlgClose) {
        // Taken first: the previous panel may show its own report from its callback.
        const std::function<void(QObject*)> previous = std::move(FOnAttachedDlgClose);
        FOnAttachedDlgClose = nullptr;
        previous(this);
    }
    FLabelSearchInfoCaption->setText(InfoCaption);
    FOnAttachedDlgClose = std::move(OnDlgClose);
    FOnSyncToVerse = std::move(OnSyncToVerse);
    FrameResourceView1->SetViewProperties(Properties.VerseListViewProperties);
    FrameResourceView1->LoadGenericText(DisplaySource);
    FListBox1->clear();
    FListBox1->addItems(AHeadings);
    show();
    raise();
    activateWindow();
    if (!ScrollToID.isEmpty()) {
        FrameResourceView1->ScrollIDToTop(ScrollToID);
        FrameResourceView1->FocusViewer();
    } else {
        FListBox1->setFocus();
    }
}

void TFormBibleSearchResultDetails::CustomLinkClick(QObject* Sender, const QString& URL, bool& Handled)
{
    (void)Sender;
    if (!FOnSyncToVerse || !IsProgramLink(URL))
        return;
    TQVLink link;
    if (!ParseLink(link, URL) || link.Action != kSyncLinkAction)
        return;
    Handled = true;
    // Copied: the panel may attach another report from its handler.
    const TOnVerseListSyncToVerse sync = FOnSyncToVerse;
    sync(this, link.EntryNum);
}

void TFormBibleSearchResultDetails::ListBox1Click()
{
    const QList<QListWidgetItem*> selected = FListBox1->selectedItems();
    if (!selected.isEmpty())
        FrameResourceView1->ScrollIDToTop(kSearchReportHeadingIdPrefix +
                                          QString::number(FListBox1->row(selected.front())));
}

void TFormBibleSearchResultDetails::UpdateActions()
{
    FViewMenu->UpdateActions();
}

void TFormBibleSearchResultDetails::showEvent(QShowEvent* event)
{
    if (!FStateRestored) {
        FStateRestored = true;
        // Without a kept position the window opens centred on the main window (it has no parent).
        const QWidget* main = QApplication::activeWindow();
        FFormState.Place(main != this ? main : nullptr);
    }
    QDialog::showEvent(event);
}

void TFormBibleSearchResultDetails::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A minimized window still serves its panel.
    if (event->spontaneous())
        return;
    FFormState.Save();
    FrameResourceView1->ClearViewer();
    // A hidden window serves no panel: neither callback may outlive the panel's attachment.
    FOnSyncToVerse = nullptr;
    if (FOnAttachedDlgClose) {
        const std::function<void(QObject*)> close = std::move(FOnAttachedDlgClose);
        FOnAttachedDlgClose = nullptr;
        close(this);
    }
}
