#pragma once

#include "panels/widgets/FormState.h"
#include "render/html/ModuleServices.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListView;
class QPushButton;
class TMarkupVerseList;
class TQVBibleModule;

/// "Verses with User Markup": the verses of one Bible text that carry the user's highlighting or
/// underlining. A click on a verse shows it in the main Bible panel; "Clear Selected" and "Clear All"
/// remove the markup of the chosen verses or of the whole Bible text, after a confirmation.
///
/// The main window creates it once, opens it for a Bible (InitShow) and, while it shows, calls Reload
/// whenever its highlighter saves. Modeless and on top. The highlighter is the main window's
/// (`MainModules->UserHighlighter()`). The Bible is the main window's: it is checked against the main
/// window's Bibles before every use, and one deleted meanwhile lists, shows and clears nothing.
class TFormListMarkupVerses : public QDialog
{
    Q_OBJECT

public:
    explicit TFormListMarkupVerses(QWidget* parent = nullptr);

    /// Fills the dialog for `Bible` (caption and label name its short title) and shows it.
    void InitShow(TQVBibleModule* Bible);
    /// Refills the list from the highlighter, keeping the list's scroll position.
    void Reload();

    /// The list's click: shows the focused verse in the main Bible panel (selecting this Bible there
    /// first), then enables "Clear Selected" exactly when some verse is selected.
    void ListBox1Click();
    /// Asks, then clears the markup of every selected verse and saves the highlighter; closes when no
    /// verse is left.
    void ButtonClearSelectedClick();
    /// Asks, then clears the markup of every verse of the Bible text, saves and closes.
    void ButtonClearAllClick();

    /// Asks the question; true for Yes. By default a Yes/No box over the dialog; tests answer it.
    std::function<bool(const QString& Question)> Confirm;

    TQVBibleModule* Bible() const { return FBible; }
    TMarkupVerseList* Verses() const { return FVerses; }
    QLabel* LabelInfo() const { return FLabelInfo; }
    QListView* ListBox1() const { return FListBox1; }
    QPushButton* ButtonClearSelected() const { return FButtonClearSelected; }
    QPushButton* ButtonClearAll() const { return FButtonClearAll; }
    QPushButton* ButtonClose() const { return FButtonClose; }

protected:
    /// Notes a mouse press in the list, so that a click that changes no selection is still a click.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// Every way of closing ends here (FormClose): the list is emptied and the position kept.
    void done(int result) override;

private:
    QLabel* FLabelInfo = nullptr;
    QListView* FListBox1 = nullptr;
    QPushButton* FButtonClearSelected = nullptr;
    QPushButton* FButtonClearAll = nullptr;
    QPushButton* FButtonClose = nullptr;
    TMarkupVerseList* FVerses = nullptr;
    TQVBibleModule* FBible = nullptr; ///< not owned; null until InitShow
    TFormState FFormState;
    bool FStateRestored = false;
    /// The selection changed since the last mouse press in the list (the click was handled then).
    bool FSelectionChangedByPress = false;
};
