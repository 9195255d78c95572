/*
 * Shows the entries a reference links to as a clickable list under a title and a reference label,
 * and opens the chosen entry in the dictionary view. Fill stores the book and reference along with
 * the rows, and a later click combines them with the row's text to find the entry. The book
 * pointer is not owned and may outlive its module, so it is looked up among the loaded
 * dictionaries before use.
 */
#include "panels/widgets/ResourceLink2Dialog.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/models/ModuleRefs.h"
#include "panels/models/ResourceLinkList.h"
#include "panels/widgets/DictView.h"
#include "platform/Exception.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QVBoxLayout>

#include <algorithm>

TDlgResourceLink2::TDlgResourceLink2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgResourceLink2"));
    setWindowTitle(QStringLiteral("Reference Links"));
    resize(161, 235);

    FLabelTitle = new QLabel(QStringLiteral("Book title"), this);
    FLabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    FLabelRef = new QLabel(QStringLiteral("Verse Ref"), this);
    FLabelRef->setObjectName(QStringLiteral("LabelRef"));
    // Titles and references are module text: shown as written, never as markup.
    for (QLabel* label : {FLabelTitle, FLabelRef}) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(0);
        // With the width hint ignored, a long title cannot force the panel wider; the layout alone
        // decides the label's width.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QFont bold = FLabelRef->font();
    bold.setBold(true);
    FLabelRef->setFont(bold);

    FListBox = new QListWidget(this);
    FListBox->setObjectName(QStringLiteral("ListBox"));
    FListBox->setFrameShape(QFrame::NoFrame);
    FListBox->setUniformItemSizes(true);
    // Rows with room to aim at: the list is clicked, usually once, near the mouse.
    FListBox->setStyleSheet(QStringLiteral("QListWidget::item { padding: 3px 6px; }"));
    connect(FListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    connect(FListBox, &QListWidget::itemActivated, this, [this] { ListBoxClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(8, 6, 8, 6);
    header->setSpacing(2);
    header->addWidget(FLabelTitle);
    header->addWidget(FLabelRef);
    layout->addLayout(header);
    layout->addWidget(FListBox, 1);

    ApplyTouchScaleUp(this);
    BeenShown = false;
}

QSize TDlgResourceLink2::PreferredSize()
{
    return QSize(ScaleValue(100), ScaleValue(200));
}

void TDlgResourceLink2::Fill(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                             const TQVBibleModule& Bible)
{
    // The old rows go before the book is checked, so a null book leaves an empty list and a null
    // FCurBook, which makes ListBoxClick do nothing. The window title and labels then keep their
    // previous texts.
    FListBox->setCurrentRow(-1);
    FListBox->clear();
    FCurBook = Book;
    FRef = Ref;
    if (!Book)
        return;
    const TResourceLinkList list = BuildResourceLinkList(*Book, Ref, Entries, Bible);
    FListBox->addItems(list.Items);
    setWindowTitle(list.Caption);
    FLabelTitle->setText(list.LabelTitle);
    FLabelRef->setText(list.LabelRef);
}

void TDlgResourceLink2::ShowLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                                  const TQVBibleModule& Bible)
{
    // Filling comes first, so the control already holds the new links when navigation is asked to
    // show it.
    Fill(Book, Ref, Entries, Bible);
    if (MainNavigation)
        MainNavigation->ShowBookRefControl();
}

void TDlgResourceLink2::ListBoxClick()
{
    const QListWidgetItem* item = FListBox->currentItem();
    if (!item || !FCurBook || !MainModules)
        return;
    // FCurBook may point to a module deleted since Fill, so only the pointer LiveModule returns is
    // used from here on.
    TQVDictionaryModule* book = LiveModule(MainModules->Dictionaries(), FCurBook);
    if (!book)
        return; // the book was deleted since the panel was filled
    // The entry is found again from the row's text, not its row number, so the item texts must
    // stay exactly as BuildResourceLinkList made them. Zero counts as a valid entry; only a
    // negative result is an error.
    const int entry = ResourceLinkEntryNumber(*book, item->text());
    if (entry < 0)
        throw Exception(QStringLiteral("Error: Entry title not found."));
    auto* frame = qobject_cast<TFrameDictView*>(MainNavigation->FrameDict());
    if (!frame)
        return;
    // The one stored reference is passed as both reference arguments.
    frame->SetDictAndEntry(book, entry, FRef, FRef);
    frame->FocusViewer();
}

void TDlgResourceLink2::paintEvent(QPaintEvent*)
{
    // The header above the list shows the style's tool-bar background, drawn over a rectangle from
    // the panel's bottom up as high as its host (so that a themed gradient has the scale of the
    // floating window) and outlined in the button-shadow colour; only its part above the list shows.
    QPainter painter(this);
    // The band covers the list's area as well, so clipping at the list's top edge keeps the
    // painting, including the outline's lower part, to the header.
    painter.setClipRect(QRect(0, 0, width(), FListBox->geometry().top()));
    const int hostHeight = std::max(height(), parentWidget() ? parentWidget()->height() : 0);
    // The band's bottom edge is the panel's bottom edge. With a panel 235 high in a host 260 high,
    // it starts at y = -25 and is 260 high; without a taller host it starts at 0.
    const QRect band(0, height() - hostHeight, width(), hostHeight);
    QStyleOptionToolBar option;
    option.initFrom(this);
    option.rect = band;
    option.state |= QStyle::State_Horizontal;
    option.toolBarArea = Qt::TopToolBarArea;
    option.positionOfLine = QStyleOptionToolBar::OnlyOne;
    option.positionWithinLine = QStyleOptionToolBar::OnlyOne;
    // The plain button colour goes down first, as a base for whatever the style draws over it.
    painter.fillRect(band, palette().button());
    style()->drawControl(QStyle::CE_ToolBar, &option, &painter, this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines just outside the given rectangle, so it is
    // made one pixel smaller to keep them within the band.
    painter.drawRect(band.adjusted(0, 0, -1, -1));
}
