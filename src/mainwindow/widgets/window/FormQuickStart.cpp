/*
 * Fills the base dialog with the welcome texts, a quotation and two answers; the caller reads the
 * choice from the modal result and opens the help itself.
 */
#include "mainwindow/widgets/window/FormQuickStart.h"

#include "mainwindow/state/IdleStartup.h"

#include <QLabel>
#include <QPushButton>

TFormQuickStart::TFormQuickStart(QWidget* parent)
    : TStartupChoiceDialog(parent, QStringLiteral("quickstart"), QStringLiteral("Welcome to Orrindel"),
                           QStringLiteral("help-contents"), QStringLiteral("Welcome to Orrindel"))
{
    // Set before the dialog is first shown, since changing a window flag hides a widget that is
    // already visible.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    AddText(QStringLiteral("The quick-start guides of the help show in a few short pages how to read "
                           "a passage, look up words and references, search the library and arrange "
                           "the panels. Would you like to read them now?"));
    AddText(QStringLiteral("The Help menu reaches the quick-start guides at any time."));
    QLabel* quotation =
        AddText(QStringLiteral("\u201CAnd take the helmet of salvation, and the sword of the Spirit, which "
                               "is the word of God.\u201D\n\u2014 Ephesians 6:17"));
    quotation->setObjectName(QStringLiteral("LabelQuotation"));
    // The label's font cannot be changed in place, so a copy is made italic and set back, keeping
    // family and size.
    QFont font = quotation->font();
    font.setItalic(true);
    quotation->setFont(font);

    ButtonYes =
        AddChoice(QStringLiteral("ButtonYes"),
                  QStringLiteral("Yes, open the quick-start guide in the help file."), kModalResultOk);
    ButtonYes->setDefault(true);
    ButtonNo = AddChoice(QStringLiteral("ButtonNo"), QStringLiteral("No, I'll explore on my own."),
                         kModalResultCancel);
    // Esc counts as No, so the caller has only two results to tell apart.
    SetEscapeResult(kModalResultCancel);
    FinishLayout();
}
