#pragma once

#include <QWidget>

class QGridLayout;
class QToolBar;

/// Two bars of a panel that share one row while the panel is wide enough for both, the second
/// wrapping below the first otherwise (a fixed button used to start the second row; here
/// it wraps only when needed): two toolbars (flat, fixed, icons only), or any two bars, such as a row
/// of selectors and a toolbar.
class TToolBarRows : public QWidget
{
    Q_OBJECT

public:
    /// Two toolbars, with the object names given (the panels' component names).
    TToolBarRows(const QString& firstName, const QString& secondName, QWidget* parent = nullptr);
    /// `first` and `second` (made children of this); with `firstStretches` the first takes the spare
    /// width of its row.
    TToolBarRows(QWidget* first, QWidget* second, bool firstStretches, QWidget* parent = nullptr);

    /// The two toolbars of the first constructor (null for bars of another kind).
    QToolBar* First() const;
    QToolBar* Second() const;
    /// Both bars stand in one row.
    bool OneRow() const { return FOneRow; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QGridLayout* FLayout = nullptr;
    QWidget* FFirst = nullptr;
    QWidget* FSecond = nullptr;
    bool FOneRow = true;
};
