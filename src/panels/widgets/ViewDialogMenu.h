#pragma once

#include <QObject>

class QAction;
class QDialog;
class QMenu;
class TFrameResourceView;

/// The pop-up menu of the HTML view in a dialog: "Copy", "Select All", a separator and "Print",
/// with Ctrl+C, Ctrl+A and Ctrl+P working anywhere in the dialog. Copy is enabled while the view has
/// a selection, Print while a printer is installed; both are decided when the menu pops up and on
/// idle turns while the dialog shows. A child of the dialog.
class TViewDialogMenu : public QObject
{
public:
    /// `SelectAllFirst` puts "Select All" before "Copy".
    TViewDialogMenu(QDialog& Dialog, TFrameResourceView& View, bool SelectAllFirst);

    void UpdateActions();

    QMenu* Menu = nullptr;
    QAction* Copy = nullptr;
    QAction* SelectAll = nullptr;
    QAction* Print = nullptr;

private:
    QDialog& FDialog;
    TFrameResourceView& FView;
};
