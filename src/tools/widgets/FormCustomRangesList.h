#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

/// "Custom Bible Search Ranges": edits the pre-defined search range lines of the Bible search
/// dialog, one per line, "[Caption] reference text". The text is held to kMaxLength characters
/// however it comes in (typing, pasting, dropping). Kept for the life of its owner.
class TFormCustomRangesList : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCustomRangesList(QWidget* parent = nullptr);

    /// Longest text of the box, in UTF-16 code units.
    static constexpr int kMaxLength = 2000;

    void SetLines(const QStringList& Lines);
    QStringList Lines() const;
    /// The 15 lines of a new installation.
    static QStringList DefaultLines();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* ButtonDefault = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    /// Cuts what went past kMaxLength out of the text just put in before the caret.
    void LimitLength();
};
