#pragma once

#include <optional>

class QComboBox;
class QWidget;
class TQVBibleModule;

/// The Bible panel's book and chapter selectors, two combo boxes on its toolbar: filled from a Bible's
/// book names and a book's chapter count, set to the reference shown, and read back as the verse a
/// choice stands for. The boxes are children of the toolbar given; the panel connects their
/// activation to its own display. User-interface thread only.
class TBibleSelectors
{
public:
    /// Makes both boxes on `Parent`, empty.
    explicit TBibleSelectors(QWidget* Parent);

    QComboBox* Book() const { return FBook; }
    QComboBox* Chapter() const { return FChapter; }

    /// The book box takes `Bible`'s long book names (none for null), keeping the row chosen while the
    /// new list has it; no activation is reported.
    void FillBooks(const TQVBibleModule* Bible);
    /// Both boxes show `Book` and `Chapter` of `Bible`; the chapter box is filled anew only when the
    /// book differs from `OldBook`, the book shown before (0: none).
    void ShowReference(const TQVBibleModule& Bible, int OldBook, int Book, int Chapter);
    /// Both boxes emptied (no Bible to show).
    void Clear();
    /// The first verse of the chosen book in `Bible`; none when no book is chosen.
    std::optional<int> ChosenBookVerse(const TQVBibleModule& Bible) const;
    /// The first verse of the chosen chapter of the chosen book in `Bible`; none when either is not
    /// chosen.
    std::optional<int> ChosenChapterVerse(const TQVBibleModule& Bible) const;

private:
    QComboBox* FBook = nullptr;
    QComboBox* FChapter = nullptr;
};
