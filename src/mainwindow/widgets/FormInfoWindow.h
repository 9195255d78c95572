#pragma once

#include "panels/widgets/FormState.h"

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class TFrameResourceView;

/// "Information": a module's details or the list of installed modules in an HTML view, shown
/// modally by the main window (`ShowInfo`). Its place and size are kept in section "InfoForm". The
/// view's pop-up menu selects, copies and prints; hiding the window empties the view.
class TFormInfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TFormInfoWindow(QWidget* parent = nullptr);

    /// Captions the window `InfoCaption` (plain text), shows `HTMLInfo` under the title
    /// `InfoCaption` and the sub-title `InfoSubCaption` (HTML), scrolls the element `ScrollToID` to
    /// the top when it is not empty, and runs the window modally.
    void ShowInfo(const QString& HTMLInfo, const QString& InfoCaption, const QString& InfoSubCaption,
                  const QString& ScrollToID);

    TFrameResourceView* View() const { return FrameResourceView1; }
    QPushButton* ButtonClose() const { return FButtonClose; }
    QMenu* PopupMenu1() const { return FPopupMenu1; }
    QAction* ActionCopy() const { return FActionCopy; }
    QAction* ActionSelectAll() const { return FActionSelectAll; }
    QAction* ActionPrint() const { return FActionPrint; }
    /// Copy while the view has a selection, Print while a printer is installed.
    void UpdateActions();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TFrameResourceView* FrameResourceView1 = nullptr;
    QPushButton* FButtonClose = nullptr;
    QMenu* FPopupMenu1 = nullptr;
    QAction* FActionCopy = nullptr;
    QAction* FActionSelectAll = nullptr;
    QAction* FActionPrint = nullptr;
    TFormState FFormState;
    bool FStateRestored = false;
};
