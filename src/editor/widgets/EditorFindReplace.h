#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTextDocument>

#include <functional>
#include <optional>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TEditorForm;

/// The options of the editor's Find and Replace: the texts, Match Case and Whole Words Only. The
/// action button asks `OnDoAction`, which may keep the dialog open (a text that is not found).
class TFormFindReplaceDlg : public QDialog
{
    Q_OBJECT

public:
    /// Sets `CloseDialog` to false to keep the dialog open.
    using TDoFindReplaceAction = std::function<void(bool& CloseDialog)>;

    explicit TFormFindReplaceDlg(QWidget* parent);

    QString FindText() const;
    void SetFindText(const QString& Text);
    QString ReplaceText() const;
    bool MatchCase() const;
    bool WholeWords() const;
    void SetActionCaption(const QString& Caption);
    void SetReplaceVisible(bool Visible);
    TDoFindReplaceAction OnDoAction;

    QLineEdit* LabeledEditFind = nullptr;
    QLineEdit* LabeledEditReplace = nullptr;
    QCheckBox* CheckBoxCase = nullptr;
    QCheckBox* CheckBoxWholeWords = nullptr;
    QPushButton* ButtonAction = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFormLayout* FForm = nullptr;
    QLabel* FReplaceLabel = nullptr;
};

/// Asked before each replacement: "&Yes", "&No", "&All" (QMessageBox::YesToAll) and "&Cancel".
class TFormReplaceProgress : public QMessageBox
{
    Q_OBJECT

public:
    explicit TFormReplaceProgress(QWidget* parent);
};

/// The editor's find messages: a caption and two lines, the second possibly empty (texts of the user
/// shown as plain text).
class TFormSimpleError : public QMessageBox
{
    Q_OBJECT

public:
    TFormSimpleError(QWidget* parent, const QString& Caption, const QString& Line1, const QString& Line2);
};

/// Find (Ctrl+F), Replace (Ctrl+H) and Find Again (F3) in whichever mode of the editor shows. In
/// design mode the page script searches the document's text (our rules for case and whole words),
/// selects the match and scrolls to it, and replacements go through the editing commands so that
/// undo takes them back; in code mode the memo's own search. A search only goes forward: a Replace
/// run never goes round to the start, so each match is offered once. Owned by the editor window.
class TEditorFindReplace : public QObject
{
    Q_OBJECT

public:
    explicit TEditorFindReplace(TEditorForm& Form);

    void Find();
    void Replace();
    void FindAgain();
    /// The text last searched for ("" once a mode is shown again).
    const QString& TextToFind() const { return FTextToFind; }
    void Forget() { FTextToFind.clear(); }
    TFormFindReplaceDlg* Dialog() const { return FDialog; }

Q_SIGNALS:
    /// A Find or Replace ended: the text to find again may have changed.
    void Done();

private:
    void OpenDialog(bool Replacing);
    /// The dialog's options; false (with the message) when there is no text to find.
    bool TakeDialogChoices();
    void DoFindAction(bool& CloseDialog);
    void DoReplaceAction(bool& CloseDialog);
    /// A new search from the start of the text; nothing found leaves the caret where it was.
    bool FindFirstMatch();
    /// The memo's search flags for the options chosen.
    QTextDocument::FindFlags FindFlags() const;
    /// The search on from the selection; false when nothing lies ahead.
    bool FindNextMatch();
    bool FindAndConfirmReplace(bool Continue, bool& Stop);
    bool ReplaceSelection();
    /// Replaces the match on display and every one after it; the number replaced, nothing when the
    /// design page did not answer in time.
    std::optional<int> ReplaceAllFromHere();
    void ShowEditorMessage(const QString& Caption, const QString& Line1, bool Beep, const QString& Line2 = {});

    TEditorForm& FForm;
    TFormFindReplaceDlg* FDialog = nullptr;
    QString FTextToFind;
    QString FReplacementText;
    bool FMatchCase = false;
    bool FWholeWords = false;
    bool FShowAgain = false;
};
