#pragma once

// The main window's chrome: the menu bar with the toolbar bands (control bar), the actions that show,
// hide and reset the bands, the status pane's hint text, and the appearance of the module tabs and of
// tool tips from the settings.

#include "mainwindow/widgets/chrome/ControlBar.h"
#include "modules/settings/QVProperties.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class TMain;
class TMainQuickEdits;

/// Font sizes read from the settings are kept to this range.
inline constexpr int kMinSettingsFontSize = 6;
inline constexpr int kMaxSettingsFontSize = 72;
int ClampSettingsFontSize(int Size);

class TModuleTabStrip;
/// How the module tabs look: the "Tab Appearance" settings, or the preferences page's sample.
struct TTabAppearance
{
    QString FontName;
    int FontSize = 8;
    bool Bold = false;
    TColor TextColor = clBtnText;
    TColor ActiveColor = clBtnFace;
    int Style = 0;
    bool Align = false;
    bool SingleLine = false;
};
/// The tab settings of the user's settings.
TTabAppearance TabAppearanceSetting();
/// Font, text and active colour, shape, alignment and row mode of `Strip`; the touch tab height.
void StyleModuleTabStrip(TModuleTabStrip& Strip, const TTabAppearance& Look);

/// The chrome work of `TMain`. User-interface thread only.
class TMainChrome : public QObject
{
public:
    /// `Owner` and `QuickEdits` outlive this object.
    TMainChrome(TMain& Owner, TMainQuickEdits& QuickEdits);

    /// Makes the control bar and sets it as the owner's menu bar, before any menu is added.
    void CreateControlBar();
    /// Fills the five bands from the owner's actions (made then, disabled, where
    /// the owner has none of that name) and the quick edits; adds the "Toolbars" submenu to `ViewMenu`.
    void CreateBands(QMenu& ViewMenu);
    TControlBar* ControlBar1 = nullptr;

    /// `ResetToolbars` of the owner without deferring.
    void ResetToolbars(bool Wrap);
    /// After the owner's touch scale-up grew the bands' controls: the rows grow with the bands, and
    /// tool buttons grown to 37 pixels or more show the 32-pixel images.
    void ScaleBandsUp();

    QAction* ActionControlBarReset = nullptr;
    QAction* ActionViewGoToVerse = nullptr;
    QAction* ActionViewQuickBibleSearch = nullptr;
    QAction* ActionViewCopyButtons = nullptr;
    QAction* ActionViewSearchButtons = nullptr;
    QAction* ActionViewLayoutButtons = nullptr;
    QMenu* ToolbarsMenu = nullptr;

    /// Applies "ToolTipFontName", "ToolTipFontSize", "ToolTipTextColor" and "ToolTipBGColor" to the
    /// application's tool tips.
    void SetToolTipFontsColors();
    /// Applies the tab appearance settings to the module tabs of the Bible, book and commentary panels.
    void SetResourceTabSettings();
    /// The status pane shows the hint `Hint` as StatusHintText makes it, while hints go there.
    void ApplicationEvents1Hint(const QString& Hint);

protected:
    /// Status tips reaching the main window go to the status pane.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    /// The owner's action `Name`; when it has none, a disabled one with `Caption` that says it is not
    /// available yet.
    QAction* OwnerAction(const char* Name, const QString& Caption, const char* IconName);
    QToolButton* ToolButton(QAction* Action, QMenu* DropDown = nullptr);
    QWidget* ButtonRow(const QList<QToolButton*>& Buttons);

    TMain& FOwner;
    TMainQuickEdits& FQuickEdits;
    QList<QToolButton*> FSearchButtons;
};
