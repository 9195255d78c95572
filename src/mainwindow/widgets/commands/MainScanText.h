#pragma once

#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class TFormParseVersesFromText;
class TMain;

/// The main window's verse scanner: the Tools menu's "Scan Text for Verse References..." (Alt+F5, also
/// on the search band) and a text dropped on the band's scanner button. Owns the scanner window,
/// which goes with this object, before the modules it reads. User-interface thread only.
class TMainScanText
{
public:
    explicit TMainScanText(TMain& Owner);
    ~TMainScanText();
    TMainScanText(const TMainScanText&) = delete;
    TMainScanText& operator=(const TMainScanText&) = delete;

    /// Adds `ActionParseVersesFromText` to `ToolsMenu`.
    void CreateActions(QMenu& ToolsMenu);
    QAction* ActionParseVersesFromText = nullptr;

    /// The scanner window over the KJV, shown and brought forward.
    void ShowScanner();
    /// The same with `Text` (all of it) in its editor.
    void ShowScannerWithText(const QString& Text);
    /// The window, made on first use.
    TFormParseVersesFromText& Form();

private:
    TMain& FOwner;
    QPointer<TFormParseVersesFromText> FForm;
};
