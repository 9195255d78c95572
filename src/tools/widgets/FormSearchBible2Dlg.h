#pragma once

#include "modules/search/QVBibleSearch.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QTabWidget;
class QWidget;
class TMRUComboBox;
class TQVBibleModule;
class TVerseLinkRegex;

/// What the Bible search dialog opens of other windows: the word list of a Bible and the editor of
/// the pre-defined search ranges. The defaults do nothing, for a program without those windows.
class TSearchBibleDialogServices
{
public:
    virtual ~TSearchBibleDialogServices() = default;

    /// Runs the word-list dialog for `Bible` modally; the word chosen, empty when none was.
    virtual QString PickWord(TQVBibleModule* Bible, QWidget* Over)
    {
        (void)Bible;
        (void)Over;
        return {};
    }
    /// Runs the pre-defined ranges editor modally over `Over` with `Lines`; true on OK, `Lines` then
    /// holding the edited lines.
    virtual bool EditRanges(QStringList& Lines, QWidget* Over)
    {
        (void)Lines;
        (void)Over;
        return false;
    }
};

/// The "Search Bible Text" dialog: builds one Bible search request from its normal, proximity,
/// character-string and regular-expression pages, its Bible chooser and its search range. It runs no
/// search: the main window shows it modally, takes GetSearchDataStruct after "Do Search" (OK), and
/// shows it again, unchanged, when the request is refused or finds nothing. One object lives for the
/// life of the main window; its pages, texts, options and range survive from one showing to the next.
/// Reads the loaded Bibles and the settings through `Main` and `Properties`.
class TFormSearchBible2Dlg : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSearchBible2Dlg(QWidget* parent = nullptr);
    ~TFormSearchBible2Dlg() override;

    /// The request the active page describes (ranges, Bible, texts and options).
    TQVBibleSearchDataStruct GetSearchDataStruct() const;
    /// The Bible selected in the version box; null when none is.
    TQVBibleModule* Bible() const;

    /// A Bible that the next showing selects; cleared at the end of every showing.
    TQVBibleModule* ForceModule = nullptr;
    /// The current search range (absolute verses); 1..31102 at first.
    TVerseRangeList VerseRangeList;
    /// The reference recognizer of typed and pre-defined ranges; made on the first showing.
    std::unique_ptr<TVerseLinkRegex> Parser;

    /// The word list and ranges editor; never null (a do-nothing object until one is set).
    void SetServices(std::shared_ptr<TSearchBibleDialogServices> Services);
    /// Opens the help topic of a help context; the "Help" button does nothing while it is not set.
    std::function<void(int HelpContext)> OnHelp;
    static constexpr int kHelpContext = 1250;

    // The controls callers and tests drive.
    QTabWidget* PageControl() const;
    QWidget* TabSheetNormal() const;
    QWidget* TabSheetProximity() const;
    QWidget* TabSheetCharacterString() const;
    QWidget* TabSheetRegEx() const;
    /// The version box ("Search in:").
    QComboBox* ComboBoxBible() const;
    /// The normal page's history box.
    TMRUComboBox* RzMRUComboBoxSearchString() const;
};
