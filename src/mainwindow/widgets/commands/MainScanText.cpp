#include "mainwindow/widgets/commands/MainScanText.h"

#include "mainwindow/widgets/window/Main.h"
#include "tools/widgets/FormParseVersesFromText.h"

#include <QAction>
#include <QMenu>

TMainScanText::TMainScanText(TMain& Owner) : FOwner(Owner) {}

TMainScanText::~TMainScanText()
{
    // Its worker may be reading the KJV: it ends here, before the modules go.
    delete FForm.data();
}

void TMainScanText::CreateActions(QMenu& ToolsMenu)
{
    ActionParseVersesFromText = ToolsMenu.addAction(QIcon::fromTheme(QStringLiteral("document-scan")),
                                                    QStringLiteral("Scan Text for Verse References..."));
    ActionParseVersesFromText->setObjectName(QStringLiteral("ActionParseVersesFromText"));
    ActionParseVersesFromText->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F5));
    QObject::connect(ActionParseVersesFromText, &QAction::triggered, &FOwner, [this] { ShowScanner(); });
}

TFormParseVersesFromText& TMainScanText::Form()
{
    if (!FForm)
        FForm = new TFormParseVersesFromText(&FOwner);
    return *FForm;
}

void TMainScanText::ShowScanner()
{
    Form().SetBibleForRegex(FOwner.KJVBible());
    Form().ShowAndActivate();
}

void TMainScanText::ShowScannerWithText(const QString& Text)
{
    // Shown first: showing rescans, and the text would otherwise be scanned twice.
    Form().SetBibleForRegex(FOwner.KJVBible());
    Form().ShowAndActivate();
    Form().SetText(Text);
}
