#pragma once

#include "platform/StringList.h"
#include "tools/widgets/MainSearchWindows.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TMRUComboBox;

/// The "Full Library Search" dialog: the search text, how it is read, the options, and the modules to
/// search (a fixed set, one of the user's reference sets, or one module). It is hidden, not
/// destroyed, between showings and keeps its choices. Modules come from the main window (`Main`).
class TFormBigSearch : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBigSearch(QWidget* parent = nullptr);
    ~TFormBigSearch() override;

    /// Shows the dialog modally: kModalResultOk ("Do Search"), kModalResultCancel (also Esc and the
    /// close icon) or kModalResultDefineSets ("Define Sets...").
    int ShowModal();
    /// What the user chose; the reference set's list stays valid until the dialog is shown again.
    TFullLibrarySearchChoice Choice() const;

    /// Rebuilds the reference-set items after the five fixed ones and selects the set named `SelSet`
    /// when there is one, else keeps the position selected before.
    void LoadRefSetList(const QString& SelSet);
    /// Enables the single-module list exactly when "Search single module:" is checked.
    void UpdateSearchDisplay();

    /// The module the next showing selects in the single-module list (one of the two or neither).
    TQVBibleModule* PreselectBible = nullptr;
    TQVDictionaryModule* PreselectResource = nullptr;

    TMRUComboBox* RzMRUComboBox1 = nullptr;
    QButtonGroup* RadioGroupMethod = nullptr;
    QCheckBox* CheckBoxCase = nullptr;
    QCheckBox* CheckBoxSubstring = nullptr;
    QCheckBox* CheckBoxStemming = nullptr;
    QCheckBox* CheckBoxFuzzy = nullptr;
    QRadioButton* RadioButtonSet = nullptr;
    QComboBox* ComboBoxRefSet = nullptr;
    QPushButton* ButtonRefSets = nullptr;
    QRadioButton* RadioButtonSingle = nullptr;
    QComboBox* ComboBoxSingle = nullptr;
    QPushButton* ButtonDone = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonSearch = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void done(int Result) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillSingleModules();

    struct TSingleModule
    {
        TQVBibleModule* Bible = nullptr;
        TQVDictionaryModule* Resource = nullptr;
    };
    /// The single-module list's modules by item position.
    std::vector<TSingleModule> FSingleModules;
    /// The member lists of the reference-set items (item 5 + i).
    std::vector<TStringList> FRefSets;
    int FLastSingle = -1;
};
