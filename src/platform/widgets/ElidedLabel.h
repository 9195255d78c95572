#pragma once

#include <QLabel>
#include <QString>

/// A one-line label of plain text that takes the room its layout gives it: the text is shortened
/// with "..." at its end to fit, and the whole text shows as its tooltip while shortened. It asks
/// for no more than a few characters of width, so a long text (a search phrase, a link, a module's
/// title) never widens the window that holds it. `text()` stays the whole text.
class TElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TElidedLabel(QWidget* parent = nullptr);

    /// The text as drawn at the present width.
    QString DisplayedText() const;
    /// True when the text does not fit and is drawn shortened.
    bool Elided() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// The text with its line breaks as spaces.
    QString OneLine() const;
    /// Where the text is drawn: the contents less the label's margin.
    QRect TextArea() const;
};
