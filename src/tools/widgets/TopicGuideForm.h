#pragma once

#include "tools/widgets/ToolWindow.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TFrameSearchResultsTree;

/// The "Topic and Verse Guide" window: one edit for a topic or a reference, the match style and the
/// order of book entries, and a guide tree of its own whose entries open in the main book and
/// commentary panels. A tool window of the main window, made once (TopicGuideFormOf); its place is
/// kept in the settings under "TopicGuideForm".
class TTopicGuideForm : public TToolWindow
{
    Q_OBJECT

public:
    explicit TTopicGuideForm(QWidget* parent = nullptr);

    /// Puts `Text` into the edit, shows the window and looks the text up (ShowTopicGuideFor).
    void ShowFor(const QString& Text);
    /// "Search": the edit's text, trimmed and in lower case, as a reference or a topic.
    void ButtonLookupClick();
    /// Applies the tree-view font of the settings to the tree.
    void UpdateFont();

    QLineEdit* EditTopic = nullptr;
    QPushButton* ButtonLookup = nullptr;
    QComboBox* ComboBoxMatchStyle = nullptr;
    QComboBox* ComboBoxSortMethod = nullptr;
    TFrameSearchResultsTree* FrameSearchResultsTree1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonDone = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void LookupTopic(const QString& Text);
    void MatchStyleChanged(int Index);
    void SortMethodChanged(int Index);
    /// Looks the edit's text up again when it holds any.
    void SearchAgain();

    /// The combo boxes are being set by the window itself: their handlers do nothing.
    bool IgnoreChange = false;
};

/// The main window's topic and verse guide window, made on first use as its child.
inline TTopicGuideForm& TopicGuideFormOf(QWidget* MainWindow)
{
    return ToolWindowOf<TTopicGuideForm>(MainWindow);
}
