#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QSize>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class TQVBibleModule;
class TQVDictionaryModule;

/// The reference-links panel: the titles of the entries of one book that cite a verse, filled when
/// the user follows a book reference that several entries share; a click on a title opens that
/// entry in the main book panel with its references to the verse marked. One panel lives for the
/// whole program, hosted by the main window's "Book Reference Links" dock, which floats it near the
/// mouse (ShowBookRefControl of the main window).
///
/// The book is held by reference to the main window's list and checked against it before use: a
/// book deleted meanwhile opens nothing.
class TDlgResourceLink2 : public QWidget
{
    Q_OBJECT

public:
    explicit TDlgResourceLink2(QWidget* parent = nullptr);

    /// Fills the panel: the titles of `Entries` (indexes into `Book`'s entry titles) that cite
    /// absolute verse `Ref`, whose reference is written with `Bible`'s book names; no item selected.
    /// The caption and labels name the book and the verse.
    void Fill(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
              const TQVBibleModule& Bible);
    /// Fill, then asks the main window to show the panel (ShowBookRefControl).
    void ShowLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                   const TQVBibleModule& Bible);

    /// Opens the selected title's entry in the main book panel (SetDictAndEntry with the verse as the
    /// marked span) and gives that panel's view the focus. Nothing without a selection, before the
    /// panel was filled, or when the book is gone. Raises Exception "Error: Entry title not found."
    /// when the book has no entry of that title any more.
    void ListBoxClick();

    /// The size the hosting dock takes when it floats (100 x 200 design pixels, scaled).
    static QSize PreferredSize();

    TQVDictionaryModule* CurBook() const { return FCurBook; }
    int Ref() const { return FRef; }
    QListWidget* ListBox() const { return FListBox; }
    QLabel* LabelTitle() const { return FLabelTitle; }
    QLabel* LabelRef() const { return FLabelRef; }

    /// Set by the main window when it has floated the panel once; cleared when it resets its layout.
    bool BeenShown = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* FLabelTitle = nullptr;
    QLabel* FLabelRef = nullptr;
    QListWidget* FListBox = nullptr;
    TQVDictionaryModule* FCurBook = nullptr; ///< not owned; compared with the main window's books
    int FRef = 0;
};
