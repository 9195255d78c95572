#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

/// Longest name a reference set may have.
inline constexpr int kMaxReferenceSetName = 60;

/// The "Reference Sets" dialog: the user's named selections of modules (`ReferenceSets` of the
/// settings), each shown as a tree of the loaded Bibles, books and commentaries with check boxes.
/// Changes act on the settings at once. The modules come from the main window (`Main`).
class TFormUserSets : public QDialog
{
    Q_OBJECT

public:
    explicit TFormUserSets(QWidget* parent = nullptr);

    /// Fills the set list and the tree and shows the dialog modally, unless it shows already.
    void Execute();
    /// The name of the set shown when the dialog closed; empty when none was.
    const QString& SelectedSet() const { return FSelectedSet; }
    /// The set shown in the tree; empty when none is.
    const QString& CurrentSet() const { return FCurrentSet; }

    /// "New": asks for a name until it is usable or the user cancels.
    void ButtonNewClick();
    /// "Delete": asks, then removes the current set.
    void ButtonDeleteClick();
    /// Why `Name` cannot name a new set; empty when it can.
    static QString RefusedSetName(const QString& Name);

    QListWidget* ListBox = nullptr;
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QTreeWidget* CheckTree = nullptr;
    QLabel* LabelInfo = nullptr;
    QPushButton* ButtonOK = nullptr;
    QTreeWidgetItem* BiblesNode = nullptr;
    QTreeWidgetItem* BooksNode = nullptr;
    QTreeWidgetItem* CommentariesNode = nullptr;

    void done(int Result) override;

private:
    void LoadSetList();
    void BuildModuleTree();
    void ShowCurrentSet();
    void StoreCurrentSet();
    void ListBoxClick();
    /// Fills the list with the sets and makes row `Current` the current one (-1: none), without
    /// switching the shown set.
    void FillList(int Current);

    QString FCurrentSet;
    QString FSelectedSet;
    bool FShowing = false;
    bool FFillingList = false;
};

/// The one reference-sets dialog of `MainWindow`, made on first use as its child.
TFormUserSets& FormUserSetsOf(QWidget* MainWindow);
