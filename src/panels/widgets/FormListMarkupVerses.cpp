/*
 * Lists the verses of one Bible that carry user markup, moves the main window to the verse picked
 * in the list, and removes markup from the selected verses or from the whole Bible. InitShow sets
 * the Bible, and Reload fills the list model from the user highlighter. The Bible may be unloaded
 * while the window is open, so the methods pass the stored pointer through LiveBible before they
 * navigate or clear. Both clear buttons ask first, then change the highlighter and write its file.
 * Closing empties the list, so showing it again starts with InitShow.
 */
#include "panels/widgets/FormListMarkupVerses.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/models/MarkupVerseList.h"
#include "panels/models/ModuleRefs.h"
#include "panels/widgets/WordWrapButton.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Null while there is no MainModules, so callers test the result before use.
TBibleHighlighter* UserHighlighter()
{
    return MainModules ? MainModules->UserHighlighter() : nullptr;
}

/// `Bible` when the main window still has it loaded; null otherwise.
TQVBibleModule* LiveBible(const TQVBibleModule* Bible)
{
    return MainModules ? LiveModule(MainModules->Bibles(), Bible) : nullptr;
}

} // namespace

TFormListMarkupVerses::TFormListMarkupVerses(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      FFormState(*this, QStringLiteral("VerseWithUserMarkupForm"), true)
{
    setObjectName(QStringLiteral("FormListMarkupVerses"));
    setWindowTitle(QStringLiteral("Verses with User Markup"));
    setModal(false);

    FLabelInfo = new QLabel(QStringLiteral("[VERSION] verses with user markup:"), this);
    FLabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    FLabelInfo->setTextFormat(Qt::PlainText); // names a module: shown as written, never as markup

    FVerses = new TMarkupVerseList(this);
    FListBox1 = new QListView(this);
    FListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Must come before the connections below, which need the selection model that setModel creates
    // for this model.
    FListBox1->setModel(FVerses);
    FListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FListBox1->setUniformItemSizes(true); // rows are made on demand, as the view scrolls
    FListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    FButtonClearSelected = new TWordWrapButton(QStringLiteral("Clear Selected"), this);
    FButtonClearSelected->setObjectName(QStringLiteral("ButtonClearSelected"));
    FButtonClearAll = new QPushButton(QStringLiteral("Clear All"), this);
    FButtonClearAll->setObjectName(QStringLiteral("ButtonClearAll"));
    FButtonClose = new QPushButton(QStringLiteral("Close"), this);
    FButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    for (QPushButton* button : {FButtonClearSelected, FButtonClearAll, FButtonClose})
        button->setAutoDefault(false); // Enter in the list must not clear anything

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(FLabelInfo, 0, 0, 1, 2);
    layout->addWidget(FListBox1, 1, 0, 4, 1);
    layout->addWidget(FButtonClearSelected, 1, 1);
    layout->addWidget(FButtonClearAll, 2, 1);
    // Row 3 holds no button and takes the spare height, which keeps Close at the bottom while the
    // list spans rows 1 to 4.
    layout->setRowStretch(3, 1);
    layout->addWidget(FButtonClose, 4, 1, Qt::AlignBottom);
    layout->setColumnStretch(0, 1);

    resize(221, 312);
    setMinimumSize(221, 312);

    // The list's click comes with every change of the selection (mouse, Ctrl, Shift, keys) and with
    // a click that changes nothing (on the verse already selected: shown again).
    connect(FListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // A press that changes the selection gets here before the clicked signal of the same
        // click, and the flag then stops that signal from navigating a second time. A click on the
        // only selected verse changes nothing, so the flag stays false and clicked does the work.
        FSelectionChangedByPress = true;
        ListBox1Click();
    });
    connect(FListBox1, &QAbstractItemView::clicked, this, [this] {
        if (!FSelectionChangedByPress)
            ListBox1Click();
    });
    FListBox1->viewport()->installEventFilter(this);
    connect(FButtonClearSelected, &QPushButton::clicked, this, [this] { ButtonClearSelectedClick(); });
    connect(FButtonClearAll, &QPushButton::clicked, this, [this] { ButtonClearAllClick(); });
    connect(FButtonClose, &QPushButton::clicked, this, [this] { close(); });

    // Both clear buttons ask through this function; any answer but Yes leaves the markup alone.
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };

    ApplyTouchScaleUp(this);
    FButtonClearSelected->setEnabled(false);
    FButtonClearAll->setEnabled(false);
}

// For a Bible with the short title KJV the window is named "KJV User Markup"; a null Bible leaves
// that part empty. The list is filled before the window shows.
void TFormListMarkupVerses::InitShow(TQVBibleModule* Bible)
{
    FBible = Bible;
    const QString shortTitle = Bible ? Bible->ShortTitle() : QString();
    setWindowTitle(QStringLiteral("%1 User Markup").arg(shortTitle));
    FLabelInfo->setText(QStringLiteral("%1 verses with user markup:").arg(shortTitle));
    FVerses->SetBible(Bible);
    Reload();
    show();
    raise();
}

void TFormListMarkupVerses::Reload()
{
    // Read before the model changes, to restore the scroll position afterwards; it is -1 when the
    // list is empty.
    const int topIndex = FListBox1->indexAt(QPoint(0, 0)).row();
    // A Bible the main window no longer has lists nothing.
    const TQVBibleModule* live = LiveBible(FBible);
    if (FVerses->Bible() != live)
        FVerses->SetBible(live);
    if (TBibleHighlighter* highlighter = UserHighlighter())
        FVerses->Reload(*highlighter);
    else
        FVerses->Clear();
    // The old top row is capped at the new last row: if row 40 was on top and 30 verses remain,
    // the list scrolls to row 29.
    if (topIndex >= 0 && FVerses->rowCount() > 0)
        FListBox1->scrollTo(FVerses->index(std::min(topIndex, FVerses->rowCount() - 1)),
                            QAbstractItemView::PositionAtTop);
    // Stays off until ListBox1Click finds a selection again.
    FButtonClearSelected->setEnabled(false);
    FButtonClearAll->setEnabled(!FVerses->Verses().empty());
}

void TFormListMarkupVerses::ListBox1Click()
{
    // The target is the current row, not the whole selection, so with several verses selected the
    // main window goes to the one last reached.
    const int verse = FVerses->VerseAt(FListBox1->currentIndex().row());
    if (TQVBibleModule* bible = LiveBible(FBible); verse > 0 && bible) {
        MainNavigation->SetFrameBibleCurrentBible(bible);
        MainNavigation->SetFrameBibleVerse(verse);
    }
    // A Ctrl click can remove the last selected verse, so the selection is asked again here.
    FButtonClearSelected->setEnabled(FListBox1->selectionModel()->hasSelection());
}

void TFormListMarkupVerses::ButtonClearSelectedClick()
{
    TBibleHighlighter* highlighter = UserHighlighter();
    const QModelIndexList selected = FListBox1->selectionModel()->selectedRows();
    TQVBibleModule* bible = LiveBible(FBible);
    if (!highlighter || !bible || selected.isEmpty())
        return;
    // The short title is taken now: it names the markup even when the Bible goes while we ask.
    const QString version = bible->ShortTitle();
    // Count first, then both names in a single arg call, so that a percent sign and digit inside a
    // title are not taken for a placeholder.
    const QString question =
        QStringLiteral(
            "You are about to remove user highlighting and underlining from %1 selected verse(s) in "
            "Bible text %2 (%3). This can not be undone. Continue?")
            .arg(selected.size())
            .arg(version, bible->Title());
    if (!Confirm(question))
        return;
    // The verses are read before the first change: the save reloads the list under us.
    std::vector<int> verses;
    for (const QModelIndex& index : selected)
        verses.push_back(FVerses->VerseAt(index.row()));
    for (const int verse : verses)
        highlighter->ClearHighlighting(version, verse);
    // One write for the whole batch: 50 selected verses mean 50 clears and a single call here.
    highlighter->WriteToFile();
    // The list has been reloaded by the save, so empty means that no marked verse is left to show.
    if (FVerses->Verses().empty())
        close();
}

void TFormListMarkupVerses::ButtonClearAllClick()
{
    TBibleHighlighter* highlighter = UserHighlighter();
    TQVBibleModule* bible = LiveBible(FBible);
    if (!highlighter || !bible)
        return;
    const QString version = bible->ShortTitle();
    const QString question =
        QStringLiteral("You are about to remove ALL user highlighting and underlining from "
                       "Bible text %1 (%2). This can not be undone. Continue?")
            .arg(version, bible->Title());
    if (!Confirm(question))
        return;
    // Without a verse number the call covers all markup under this short title, whatever is
    // selected in the list.
    highlighter->ClearHighlighting(version);
    highlighter->WriteToFile();
    close();
}

bool TFormListMarkupVerses::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the press before the list does, so the flag is reset before selectionChanged
    // can set it. The event is not consumed, and the list still handles the press.
    if (watched == FListBox1->viewport() && event->type() == QEvent::MouseButtonPress)
        FSelectionChangedByPress = false;
    return QDialog::eventFilter(watched, event);
}

void TFormListMarkupVerses::showEvent(QShowEvent* event)
{
    // The settings are read at each show, so a changed font appears the next time the window
    // opens. An empty name or a size of 0 leaves that part of the list's font as it is.
    QFont font = FListBox1->font();
    if (!Properties.TreeviewProperties.FontName.isEmpty())
        font.setFamily(Properties.TreeviewProperties.FontName);
    if (Properties.TreeviewProperties.FontSize > 0)
        font.setPointSize(Properties.TreeviewProperties.FontSize);
    FListBox1->setFont(font);
    if (!FStateRestored) {
        FStateRestored = true;
        FFormState.Place();
    }
    QDialog::showEvent(event);
}

void TFormListMarkupVerses::done(int result)
{
    // The position is saved while the window is still visible, since QDialog::done hides it.
    if (isVisible())
        FFormState.Save();
    FVerses->Clear();
    QDialog::done(result);
}
