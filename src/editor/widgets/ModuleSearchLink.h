#pragma once

#include "render/html/MainServiceTypes.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TModuleServices;
class TNavigationServices;
class TVerseLinkRegex;

/// "Insert Module Search Link": a link that runs a search in a Bible (over an optional range), a book
/// or a commentary. The editor owns it; between uses it keeps its module, expression and range. The
/// link is made anew whenever a control changes, with one recognizer for the range kept for the life
/// of the dialog; "Test" runs it through the main window while the dialog stays open.
class TFormModuleSearchLink : public QDialog
{
    Q_OBJECT

public:
    TFormModuleSearchLink(TModuleServices& Modules, TNavigationServices& Navigation, QWidget* parent);
    ~TFormModuleSearchLink() override;

    /// The module list with every Bible (the range shows), book or commentary (the range hidden) of
    /// the main window, the panel's current one selected.
    void InitializeBibles();
    void InitializeBooks();
    void InitializeCommentaries();

    /// The selected module, as the main window holds it now; empty when none.
    TPanelModule SelectedModule() const;
    /// The anchor edit trimmed, or the search expression as typed when that is blank.
    QString AnchorText() const;
    void SetAnchorText(const QString& Value);
    /// The search link; empty without an expression or a module.
    const QString& Link() const { return FLink; }

    QComboBox* ComboBoxModule = nullptr;
    QLineEdit* EditSearchExpression = nullptr;
    QLineEdit* EditAnchorText = nullptr;
    QGroupBox* GroupBoxRange = nullptr;
    QLineEdit* EditSearchRange = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonTest = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill(const std::vector<TPanelModule>& Modules, const TPanelModule& Current, bool Range);
    /// Makes the link from the controls and enables "OK" and "Test" with it.
    void UpdateLink();

    TModuleServices& FModules;
    TNavigationServices& FNavigation;
    std::vector<TPanelModule> FItems;
    /// The range's recognizer, made on first use over the main window's KJV.
    std::unique_ptr<TVerseLinkRegex> FRangeParser;
    QString FLink;
};
