#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWebEngineFindTextResult;
class TBrowserView;

/// The browser's own find dialog: a small modeless window over one view that finds text in the
/// shown page with the engine's find (every occurrence marked, the current one brought into view).
/// "Find Next" / "Find Previous" step through the occurrences, Enter finds the next one; closing the
/// dialog clears the marks. Owned by its view and shown again on each request.
class TBrowserFindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TBrowserFindDialog(TBrowserView* view);

    /// Shows the dialog in front, with the find text selected; `initialText`, when not empty,
    /// replaces the text (the view's selection).
    void Open(const QString& initialText);
    /// Finds the text of the dialog forwards or backwards from the current occurrence.
    void FindNext(bool backward = false);

    QString FindText() const;
    void SetFindText(const QString& text);
    bool MatchCase() const;
    void SetMatchCase(bool value);
    /// The result of the last find: occurrences in the page and the 1-based current one (0 none).
    int Matches() const { return FMatches; }
    int ActiveMatch() const { return FActiveMatch; }
    /// The status line: "n of m", "Phrase not found", or empty before the first find.
    QString StatusText() const;

Q_SIGNALS:
    /// A find came back from the engine (Matches / ActiveMatch are set).
    void FindFinished();

protected:
    void done(int result) override;

private:
    void OnFindResult(const QWebEngineFindTextResult& result);

    TBrowserView* FView;
    QLineEdit* FEdit;
    QCheckBox* FCase;
    QPushButton* FNext;
    QPushButton* FPrevious;
    QLabel* FStatus;
    int FMatches = 0;
    int FActiveMatch = 0;
    bool FLastMatchCase = false;
};
