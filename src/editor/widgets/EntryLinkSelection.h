#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TModuleServices;
class TQVDictionaryModule;

/// "Insert Module Entry Link": an entry of a book or a commentary of the main window, or (with the
/// module group disabled) of the module being edited. The editor owns it and resets it for every
/// entry it opens (`Reset`); the module lists then follow the book and commentary panels the next time
/// the dialog shows. Module pointers come from the main window's lists, which hold them while the
/// editor edits an entry.
class TFormEntryLinkSelection : public QDialog
{
    Q_OBJECT

public:
    TFormEntryLinkSelection(TModuleServices& Modules, QWidget* parent);

    /// Empties the lists and fills the module lists from the main window (a kind without modules is
    /// disabled, the other checked).
    void Reset();
    /// Lists the entries of `Value` and checks its kind (SetSelectedModule).
    void SetSelectedModule(TQVDictionaryModule* Value);
    TQVDictionaryModule* SelectedModule() const { return FModule; }
    /// The chosen entry title; empty when none.
    QString EntryTitle() const;
    void SetSelectionInitialized(bool Value) { SelectionInitialized = Value; }

    QGroupBox* GroupBoxModule = nullptr;
    QRadioButton* RadioButtonBook = nullptr;
    QRadioButton* RadioButtonCmty = nullptr;
    QComboBox* ComboBoxBook = nullptr;
    QComboBox* ComboBoxCmty = nullptr;
    QComboBox* ComboBoxEntry = nullptr;
    QLineEdit* EditAnchorText = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// FModule from the checked kind's list, and the entry list from it.
    void UpdateEntryList();
    /// The entry list holds the titles of `Module` (nothing more to do when it does already).
    void ListEntries(const TQVDictionaryModule* Module);
    void ModuleChosen(QRadioButton* Radio);
    void RadioClicked(bool Commentary);
    /// OK needs a module with an entry chosen.
    void UpdateOK();
    TQVDictionaryModule* ItemModule(const QComboBox* List) const;
    /// Selects the item of `Module` in `List`, else its first; true when `Module` was found.
    static bool SelectModule(QComboBox* List, const TQVDictionaryModule* Module);

    TModuleServices& FModules;
    bool Loading = false;
    TQVDictionaryModule* FModule = nullptr;
    /// The module whose titles the entry list holds.
    const TQVDictionaryModule* FListed = nullptr;
    bool SelectionInitialized = false;
};
