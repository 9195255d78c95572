#pragma once

#include "tools/widgets/ToolWindow.h"

#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TFrameResourceView;
class TMRUComboBox;

/// The "English-Strong's Indexer" window: for one English word of the KJV, the Hebrew and Greek
/// words it translates, with the phrases and verses, as a report in an HTML view. A tool window of
/// the main window, made once (FormEnglishStrongsOf); its place is kept in the settings under
/// "FormESI", its word history under "MRUs"/"ESI".
class TFormEnglishStrongs : public TToolWindow
{
    Q_OBJECT

public:
    explicit TFormEnglishStrongs(QWidget* parent = nullptr);

    /// Puts `Word` into the word box, shows the window and clicks "Go".
    void ShowFor(const QString& Word);
    /// "Go": checks the typed word (one word, in the KJV), adds it to the history and indexes it.
    void ButtonGoESIClick();
    /// Builds and shows the report for `EnglishWord` (lower case).
    void DoIndex(const QString& EnglishWord);
    /// The word of the report shown; empty before the first.
    const QString& LastIndexedWord() const { return FLastIndexedWord; }

    TMRUComboBox* RzMRUComboBoxWord = nullptr;
    QPushButton* ButtonGoESI = nullptr;
    QRadioButton* RadioButtonOT = nullptr;
    QRadioButton* RadioButtonNT = nullptr;
    QRadioButton* RadioButtonBoth = nullptr;
    TFrameResourceView* FrameResourceView1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ActionCopy = nullptr;
    QAction* ActionSelectAll = nullptr;
    QAction* ActionLoadVerses = nullptr;
    QAction* ActionPrint = nullptr;
    QAction* ActionClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void CreateActions();
    void UpdateActions();
    void TestamentClicked(int Books);

    QString FLastIndexedWord;
};

/// The main window's English-Strong's window, made on first use as its child.
inline TFormEnglishStrongs& FormEnglishStrongsOf(QWidget* MainWindow)
{
    return ToolWindowOf<TFormEnglishStrongs>(MainWindow);
}
