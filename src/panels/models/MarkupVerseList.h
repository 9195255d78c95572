#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

class TBibleHighlighter;
class TQVBibleModule;

/// The verses of one Bible text that carry the user's highlighting or underlining, one row a verse in
/// ascending order, each shown as its readable reference with long book names. The list is a copy
/// taken by Reload: it follows the highlighter only when reloaded.
///
/// The Bible is not owned: it is read only by Reload, which takes the row texts too, so a Bible that
/// the main window deletes later is never touched by the rows. Callers check that it is still loaded
/// before they reload.
class TMarkupVerseList : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TMarkupVerseList(QObject* parent = nullptr);

    /// The Bible listed; null until set. Setting it empties the list.
    const TQVBibleModule* Bible() const { return FBible; }
    void SetBible(const TQVBibleModule* Bible);
    /// The list := the verses of the Bible's short title that hold markup in `Highlighter`,
    /// ascending; empty without a Bible.
    void Reload(const TBibleHighlighter& Highlighter);
    /// Empties the list (the Bible stays).
    void Clear();

    /// Absolute verse numbers, ascending.
    const std::vector<int>& Verses() const { return FVerses; }
    /// The absolute verse of row `Row`; 0 outside the list.
    int VerseAt(int Row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Display role: the readable reference of the row's verse in the Bible, as it was at Reload
    /// ("Verse index out of range." for a verse the Bible does not number).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const TQVBibleModule* FBible = nullptr;
    std::vector<int> FVerses;
    /// The display text of each row.
    QStringList FRows;
};
