#pragma once

#include <QWidget>

class QGridLayout;
class QToolBar;

/// Two toolbars of a panel that share one row while the panel is wide enough for both, the second
/// wrapping below the first otherwise (the design wraps the panel's toolbar at a fixed button; here
/// it wraps only when needed). The toolbars are flat, fixed and show icons only.
class TToolBarRows : public QWidget
{
    Q_OBJECT

public:
    /// The toolbars get the object names given (the design's component names).
    TToolBarRows(const QString& firstName, const QString& secondName, QWidget* parent = nullptr);

    QToolBar* First() const { return FFirst; }
    QToolBar* Second() const { return FSecond; }
    /// Both toolbars stand in one row.
    bool OneRow() const { return FOneRow; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QGridLayout* FLayout = nullptr;
    QToolBar* FFirst = nullptr;
    QToolBar* FSecond = nullptr;
    bool FOneRow = true;
};
