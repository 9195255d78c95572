#pragma once

#include <QWidget>

class TModuleTabStrip;

/// The module tab control of the Bible, commentary and book panels: the tab strip on top of a page
/// framed on the left, right and bottom, into which the current tab opens. The owner puts its
/// toolbar and view into Page().
class TModuleTabControl : public QWidget
{
    Q_OBJECT

public:
    explicit TModuleTabControl(QWidget* parent = nullptr);

    TModuleTabStrip* Strip() const { return FStrip; }
    /// The page below the tabs; empty, without a layout, until the owner gives it one.
    QWidget* Page() const { return FPage; }

private:
    TModuleTabStrip* FStrip = nullptr;
    QWidget* FPage = nullptr;
};
