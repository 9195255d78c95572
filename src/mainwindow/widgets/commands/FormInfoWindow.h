#pragma once

#include "panels/widgets/FormState.h"

#include <QDialog>

class QPushButton;
class TFrameResourceView;
class TViewDialogMenu;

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
    /// The view's pop-up menu: Select All, Copy, Print.
    TViewDialogMenu& ViewMenu() const { return *FViewMenu; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TFrameResourceView* FrameResourceView1 = nullptr;
    QPushButton* FButtonClose = nullptr;
    TViewDialogMenu* FViewMenu = nullptr;
    TFormState FFormState;
    bool FStateRestored = false;
};
