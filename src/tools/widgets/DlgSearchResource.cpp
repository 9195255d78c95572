/*
 * Adds an explanation and a link to the common search text dialog, and leaves the box with its
 * history to the base class. Each showing selects the old text, each hiding stores the present
 * one.
 */
#include "tools/widgets/DlgSearchResource.h"

#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/MRUComboBox.h"
#include "tools/widgets/MainSearchWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TDlgSearchResource::TDlgSearchResource(QWidget* parent)
    : TSearchTextDialog(parent, QStringLiteral("SearchResource"), "RzMRUComboBox1", QStringLiteral("&Help"), 1240)
{
    setObjectName(QStringLiteral("DlgSearchResource"));
    setWindowTitle(QStringLiteral("Search Resource"));
    RzMRUComboBox1 = SearchBox();
    auto* explanation = new QLabel(
        QStringLiteral("This function performs a simple word or phrase search on the selected library resource. "
                       "To search the entire library or use more sophisticated search methods, use the"),
        this);
    explanation->setWordWrap(true);
    Body()->addWidget(explanation);
    LabelFullLibrarySearch = new QLabel(QStringLiteral("<a href=\"#\">Full Library Search.</a>"), this);
    LabelFullLibrarySearch->setObjectName(QStringLiteral("LabelFullLibrarySearch"));
    LabelFullLibrarySearch->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Body()->addWidget(LabelFullLibrarySearch);
    // The link's "#" leads nowhere; activating it ends the dialog with its own result, which the
    // caller can tell from OK and Cancel.
    connect(LabelFullLibrarySearch, &QLabel::linkActivated, this, [this] { done(kModalResultRetry); });
    ApplyTouchScaleUp(this);
}

void TDlgSearchResource::showEvent(QShowEvent* Event)
{
    TSearchTextDialog::showEvent(Event);
    RzMRUComboBox1->setFocus();
    // Typing replaces the previous search text at once.
    RzMRUComboBox1->lineEdit()->selectAll();
}

void TDlgSearchResource::hideEvent(QHideEvent* Event)
{
    // Runs however the dialog was closed, so a cancelled text enters the history too.
    RzMRUComboBox1->AddToHistory();
    TSearchTextDialog::hideEvent(Event);
}
