#pragma once

// The shape the two forms of the first start share: an icon and a heading, a few lines of text, and a
// column of wide buttons whose captions are whole sentences, each closing the form with its own modal
// result.

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QVBoxLayout;

/// A fixed-size modal form with a heading, text paragraphs and one button per answer. Esc closes it
/// with the result given to `SetEscapeResult` (the class library's numbering, kModalResult...).
class TStartupChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    /// Esc and the title bar's close button end the form with `Result`.
    void SetEscapeResult(int Result) { FEscapeResult = Result; }
    void reject() override;

protected:
    /// `IconName` names a theme icon (none shown when the theme lacks it).
    TStartupChoiceDialog(QWidget* parent, const QString& ObjectName, const QString& Caption,
                         const QString& IconName, const QString& Heading);

    /// A paragraph of plain text below the heading (and the paragraphs before it).
    QLabel* AddText(const QString& Text);
    /// A button below the texts and the buttons before it that closes the form with `Result`.
    QPushButton* AddChoice(const QString& ObjectName, const QString& Caption, int Result);
    /// Fixes the size once every text and button is in place, and applies the touch scale-up.
    void FinishLayout();

private:
    QVBoxLayout* FTexts = nullptr;
    QVBoxLayout* FChoices = nullptr;
    int FEscapeResult = 0;
};
