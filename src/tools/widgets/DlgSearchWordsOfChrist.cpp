/*
 * Adds an explanation to the common search text dialog and wraps its Execute, so that each run
 * starts with an empty box.
 */
#include "tools/widgets/DlgSearchWordsOfChrist.h"

#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/MRUComboBox.h"
#include "tools/widgets/MainSearchWindows.h"

#include <QLabel>
#include <QVBoxLayout>

TDlgSearchWordsOfChrist::TDlgSearchWordsOfChrist(QWidget* parent)
    : TSearchTextDialog(parent, QStringLiteral("SearchWOC"), "RzMruComboBox1", QStringLiteral("&Help"), 1701)
{
    setObjectName(QStringLiteral("DlgSearchWordsOfChrist"));
    setWindowTitle(QStringLiteral("Search Words of Christ (KJV)"));
    RzMruComboBox1 = SearchBox();
    auto* explanation =
        new QLabel(QStringLiteral("This function performs a KJV Bible search restricted to the red-letter "
                                  "words of Christ. All of the advanced Bible search functions apply."),
                   this);
    explanation->setWordWrap(true);
    Body()->addWidget(explanation);
    ApplyTouchScaleUp(this);
}

int TDlgSearchWordsOfChrist::Execute()
{
    // Cleared before the dialog opens, since it is kept between searches and would still hold the
    // last text.
    RzMruComboBox1->setEditText(QString());
    RzMruComboBox1->setFocus();
    const int result = TSearchTextDialog::Execute();
    // Only a confirmed text enters the history; a cancelled one is lost at the next run.
    if (result == kModalResultOk)
        RzMruComboBox1->AddToHistory();
    return result;
}
