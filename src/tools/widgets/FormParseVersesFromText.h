#pragma once

#include "modules/references/VerseLinkRegex.h"
#include "tools/search/ScanText.h"
#include "tools/widgets/ToolWindow.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;
class TGridPopupMenu;
class TQVBibleModule;
class TScanTextMemo;
class TScanTextWorker;
struct TScanTextResult;

/// "Scan Text for Verse References": finds the scripture references in any text the user types,
/// pastes or drops, marks them while the text changes, previews the verses of the one under the
/// mouse, shows or lists them on a click, loads them all into a verse list, and copies the text with
/// every reference in standard form. A tool window of the main window, made once; its place is kept
/// under "ParseVersesForm".
///
/// Texts up to 5000 characters are rescanned on every change; longer ones 1.5 s after the last one,
/// or at once when a character that ends a reference is typed. Texts over 100,000 characters are
/// rescanned only after the pause, on a worker over a copy of the text; a result for a text that
/// changed since is dropped.
class TFormParseVersesFromText : public TToolWindow
{
    Q_OBJECT

public:
    explicit TFormParseVersesFromText(QWidget* parent = nullptr);
    ~TFormParseVersesFromText() override;

    /// The Bible whose book names the recognizer knows; a different Bible makes a new recognizer.
    TQVBibleModule* BibleForRegex() const { return FBibleForRegex; }
    void SetBibleForRegex(TQVBibleModule* Bible);
    /// The editor's text; setting it clears the marks first, then rescans.
    QString Text() const;
    void SetText(const QString& Text);
    /// The text with every recognised reference as the readable reference of its ranges (short book
    /// names); the text itself when it holds none.
    QString StandardizedText();

    /// Rescans the text now (texts over 100,000 characters: starts the scan on the worker).
    void ScanText();
    /// The references found by the last scan that still stands for the text.
    const TVerseLinkParseNodes& ParseNodes() const { return FNodes; }
    /// True while a rescan waits for the pause or for the worker.
    bool RescanPending() const;
    /// The hint of the reference under the mouse: its verse preview; empty for none.
    const QString& Hint() const { return FHint; }
    /// The status bar's text.
    QString StatusText() const;

    /// A click on reference `NodeIndex` at screen point `ScreenPos`, as the click setting asks.
    void ReferenceClicked(int NodeIndex, const QPoint& ScreenPos);
    /// The mouse is over the text at viewport point `Pos` (the hover preview).
    void MemoMouseMove(const QPoint& Pos);
    /// Runs the settings dialog; on OK stores the settings and rescans.
    void ShowScanSettings();

    QLabel* Label1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButtonCopy = nullptr;
    QMenu* PopupMenuCopy = nullptr;
    TScanTextMemo* PlusMemo1 = nullptr;
    QLabel* StatusBarPane = nullptr;
    QPushButton* ButtonLoadVerseListClose = nullptr;
    QPushButton* ButtonClose = nullptr;
    QPushButton* ButtonHelp = nullptr;
    /// The passages of a reference with several ranges, in columns.
    TGridPopupMenu* PopupMenuPassages = nullptr;
    QTimer* TimerRescan = nullptr;

    QAction* ActionClear = nullptr;
    QAction* ActionPaste = nullptr;
    QAction* ActionCopy = nullptr;
    QAction* ActionCopyStandardized = nullptr;
    QAction* ActionSelectAll = nullptr;
    QAction* ActionFirstChar = nullptr;
    QAction* ActionLastChar = nullptr;
    QAction* ActionFirstVisibleLine = nullptr;
    QAction* ActionLastVisibleLine = nullptr;
    QAction* ActionLoadVerseListClose = nullptr;
    QAction* ActionSettings = nullptr;
    QAction* ActionClose = nullptr;

    /// Reference number (1-based) under the mouse at the last move; 0 for none.
    int LastHoverContext = 0;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreateControls();
    void CreateActions();
    void UpdateActions();
    /// The recognizer for the Bible, made on first use.
    TVerseLinkRegex* Recognizer();
    TScanTextOptions Options() const;
    /// The Bible of readable references and previews.
    TQVBibleModule* NamesBible() const;
    void ContentsChange();
    void WorkerDone(const TScanTextResult& Result);
    void SetNodes(TVerseLinkParseNodes Nodes);
    /// Stops the waiting rescan and forgets a scan on the worker; the generation of the scan to come.
    std::uint64_t StopPendingScans();
    /// Forgets the marks, the waiting rescan and a scan on the worker.
    void ClearScan();
    void ShowCaretReference();
    void ShowHoverReference(int NodeIndex);
    void BuildPassagesMenu(int NodeIndex);
    void LoadNodes(const TVerseLinkParseNodes& Nodes);
    void CopyStandardized();
    void SetStatus(const QString& Text);

    TQVBibleModule* FBibleForRegex = nullptr;
    std::unique_ptr<TVerseLinkRegex> FVerseLinkRegex;
    std::unique_ptr<TScanTextWorker> FWorker;
    TVerseLinkParseNodes FNodes;
    /// Raised with every change of the text (and every new scan): a worker result of another is stale.
    std::uint64_t FGeneration = 0;
    /// The generation the worker scans; 0 when it scans nothing for us.
    std::uint64_t FWorkerGeneration = 0;
    /// The generation the marks stand for.
    std::uint64_t FScannedGeneration = 0;
    /// A rescan waits for the edit in progress to complete.
    bool FRescanQueued = false;
    QString FHint;
    bool FClipboardHasText = false;
};
