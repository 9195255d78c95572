#pragma once

// The small dialogs of the Bookmarks and Devotional menus: setting a bookmark, the bookmark titles
// and picking a day's devotional reading. Each runs modally; its Help button reports through
// `HelpRequested` so that the owner opens the help at the dialog's topic.

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>

class QButtonGroup;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TStringList;

/// "Set Bookmark": the slot, what it holds now, and three choices (the passage, the commentary
/// entry, the book entry) whose captions the caller sets.
class TDlgBookmark : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgBookmark(QWidget* parent = nullptr);

    QLabel* LabelSetNo = nullptr;
    QLabel* LabelCurrently = nullptr;
    std::array<QRadioButton*, 3> RadioGroup{};

    /// The captions of the three choices.
    void SetChoices(const QStringList& Captions);
    /// The chosen item, 0..2; -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int Index);

Q_SIGNALS:
    void HelpRequested();

private:
    QButtonGroup* FGroup = nullptr;
};

/// "Bookmark Titles": ten rows "1" .. "10", each with what the bookmark holds and its title.
class TDlgTitleBmarks : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgTitleBmarks(QWidget* parent = nullptr);

    /// Row r (0..9) stands for bookmark r + 1; the tenth row for slot 0.
    void SetRow(int Row, const QString& Key, const QString& Title);
    QString Title(int Row) const;

    QTableWidget* ValueListEditor = nullptr;
    QPushButton* ButtonClearAll = nullptr;

    /// Asked before Clear All empties the titles; true goes on. The default asks the user.
    bool ConfirmClearAll();

Q_SIGNALS:
    void HelpRequested();
};

/// "Select Devotional": month, day and morning or evening. The day list holds the days of the chosen
/// month that the devotional links have readings for; OK waits for a day.
class TDlgDevotionPick : public QDialog
{
    Q_OBJECT

public:
    /// `Links`: the sorted devotional links (the main window's; they outlive the dialog).
    explicit TDlgDevotionPick(const TStringList& Links, QWidget* parent = nullptr);

    QListWidget* ListBoxMonth = nullptr;
    QListWidget* ListBoxDay = nullptr;
    QListWidget* ListBoxAMPM = nullptr;

    /// 1..12; the chosen day of the month (0 while none is chosen); whether the morning is chosen.
    int Month() const;
    int Day() const;
    bool IsAM() const;
    /// Chooses `Month`, then `Day` when the month has a reading on it (else its first day).
    void Select(int Month, int Day, bool Morning);

    /// Today's date for the first showing (tests set another day).
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

Q_SIGNALS:
    void HelpRequested();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    /// Focuses the month list; the first showing chooses today's month and day and the morning.
    void FormShow();
    /// Fills the day list for the chosen month and chooses its first day.
    void ListBoxMonthClick();
    void SelectDay(int Day);

    const TStringList& FLinks;
    QDialogButtonBox* FButtons = nullptr;
};
