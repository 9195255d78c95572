#pragma once

// "Welcome to Orrindel" (TFormQuickStart): offered once, on the first start, by the first idle turn.

#include "mainwindow/widgets/window/StartupChoiceDialog.h"

class QPushButton;

/// Stays on top of the other windows. "Yes, ..." closes it with kModalResultOk (the caller then opens
/// the quick-start topic of the help); "No, ..." and Esc with kModalResultCancel.
class TFormQuickStart : public TStartupChoiceDialog
{
    Q_OBJECT

public:
    explicit TFormQuickStart(QWidget* parent);

    QPushButton* ButtonYes = nullptr;
    QPushButton* ButtonNo = nullptr;
};
