#pragma once

// "Check Spelling" (F7): how the editor window uses it. In design mode it reads the page's plain
// text and caret (editor/html/LiveSpellMarks.h), wraps them in a TStringSpellDocument whose
// ReplaceRange it overrides to also select that part of the page and replace it there (the base
// keeps the string in step), and runs TSpellCheckDialog modally with its spell checker and the
// stored options, starting at the caret. Tests run the dialog over a TStringSpellDocument alone.

#include "editor/html/EditorSpelling.h"

#include <QDialog>
#include <QHash>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

/// What the spelling dialog checks and changes: a plain text addressed by UTF-16 positions.
class TSpellDocument
{
public:
    virtual ~TSpellDocument() = default;
    /// The text as it stands now.
    virtual QString PlainText() const = 0;
    /// Replaces `Length` characters from the 0-based `Start` by `Text`.
    virtual void ReplaceRange(int Start, int Length, const QString& Text) = 0;
    /// Shows the part being asked about (an editor selects it); nothing by default.
    virtual void ShowRange(int Start, int Length)
    {
        (void)Start;
        (void)Length;
    }
};

/// A document that is a string.
class TStringSpellDocument : public TSpellDocument
{
public:
    explicit TStringSpellDocument(QString Text) : FText(std::move(Text)) {}
    QString PlainText() const override { return FText; }
    void ReplaceRange(int Start, int Length, const QString& Text) override { FText.replace(Start, Length, Text); }

private:
    QString FText;
};

/// The spelling dialog: walks the problems of a document from a start position to its end and then
/// from its beginning up to that position, showing each word in its line, with the dictionary's
/// suggestions. Change, Change All (this word wherever it comes later in the walk), Ignore, Ignore
/// All (for the checker's life), Add (to the custom dictionary) and Close. A repeated word is
/// deleted with the white space before it by Change with an empty replacement.
class TSpellCheckDialog : public QDialog
{
    Q_OBJECT

public:
    TSpellCheckDialog(TSpellChecker& Checker, TSpellDocument& Document, const TSpellOptions& Options,
                      QWidget* parent = nullptr);

    /// Begins the walk at `From` and shows the first problem. False when the document has none (the
    /// dialog then says the check is complete).
    bool Start(int From = 0);
    /// The problem shown; none once the check is complete.
    const std::optional<TSpellRange>& Current() const { return FCurrent; }
    /// The word of the problem shown.
    QString CurrentWord() const { return FCurrentWord; }
    bool Complete() const { return !FCurrent; }

    void ChangeClick();
    void ChangeAllClick();
    void IgnoreClick();
    void IgnoreAllClick();
    void AddClick();

    QLabel* ProblemLabel() const { return FProblemLabel; }
    QLabel* ContextLabel() const { return FContextLabel; }
    QLineEdit* ChangeTo() const { return FChangeTo; }
    QListWidget* SuggestionList() const { return FSuggestions; }
    QPushButton* ChangeButton() const { return FChangeButton; }
    QPushButton* ChangeAllButton() const { return FChangeAllButton; }
    QPushButton* IgnoreButton() const { return FIgnoreButton; }
    QPushButton* IgnoreAllButton() const { return FIgnoreAllButton; }
    QPushButton* AddButton() const { return FAddButton; }
    QPushButton* CloseButton() const { return FCloseButton; }

private:
    /// Finds and shows the next problem from FPos, applying Change All choices on the way.
    void FindNext();
    void ShowProblem(const QString& text);
    void ShowComplete();
    /// Replaces the current problem by `Replacement` and goes on after it.
    void Replace(const QString& Replacement);
    /// Records the user's replacement of a misspelled word with the checker's learned suggestions.
    void LearnChoice(const QString& Word, const QString& Replacement);
    /// Replaces `Length` characters from `Start`, keeping the walk's end in step.
    void ReplaceInDocument(int Start, int Length, const QString& Text);

    TSpellChecker& FChecker;
    TSpellDocument& FDocument;
    TSpellOptions FOptions;
    /// Where the walk goes on.
    int FPos = 0;
    /// After the end the walk goes round to the beginning, up to where it began (FStopAt).
    bool FWrapped = false;
    int FStopAt = 0;
    std::optional<TSpellRange> FCurrent;
    QString FCurrentWord;
    /// Change All: word -> replacement.
    QHash<QString, QString> FChangeAll;

    QLabel* FProblemLabel = nullptr;
    QLabel* FContextLabel = nullptr;
    QLineEdit* FChangeTo = nullptr;
    QListWidget* FSuggestions = nullptr;
    QPushButton* FChangeButton = nullptr;
    QPushButton* FChangeAllButton = nullptr;
    QPushButton* FIgnoreButton = nullptr;
    QPushButton* FIgnoreAllButton = nullptr;
    QPushButton* FAddButton = nullptr;
    QPushButton* FCloseButton = nullptr;
};
