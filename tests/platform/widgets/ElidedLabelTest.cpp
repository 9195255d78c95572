// The one-line label that shortens its text: it never asks its window for the room a long text
// needs, it draws what fits with "..." and keeps the whole text for reading and for its tooltip.
#include "platform/widgets/ElidedLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {

TEST(ElidedLabel, ALongTextNeitherWidensItsWindowNorIsLost)
{
    struct Case
    {
        const char* Name;
        QString Text;
        bool Elided;
    };
    const QString longText = QStringLiteral("Library Search: ") + QStringLiteral("love ").repeated(400);
    const Case cases[] = {
        {"short text fits", QStringLiteral("KJV Search: love"), false},
        {"long text is shortened", longText, true},
        {"markup is text", QStringLiteral("<img width=8000 src=x><b>bold</b>").repeated(20), true},
        {"line breaks stay on one line", QStringLiteral("one\ntwo"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* label = new TElidedLabel(&window);
        layout->addWidget(label, 1);
        label->setText(c.Text);
        window.resize(300, 40);
        window.show();
        QApplication::processEvents();

        // A label that asked for its text's width would have pushed the window's minimum past it.
        EXPECT_LE(window.minimumSizeHint().width(), 300);
        EXPECT_EQ(window.width(), 300);
        EXPECT_EQ(label->text(), c.Text);
        EXPECT_EQ(label->Elided(), c.Elided) << label->DisplayedText().toStdString();
        const QString shown = label->DisplayedText();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        if (c.Elided) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)) || shown.endsWith(QStringLiteral("...")))
                << shown.toStdString();
        }

        // The whole text is the tooltip while it is shortened.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.Elided ? c.Text : QString());
        QToolTip::hideText();
    }
}

// Widened again, the label shows more of its text, up to all of it.
TEST(ElidedLabel, FollowsTheWidthItIsGiven)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new TElidedLabel(&window);
    layout->addWidget(label, 1);
    label->setText(QStringLiteral("KJV Search: faith hope love"));
    window.resize(80, 40);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(label->Elided());
    const int narrow = label->DisplayedText().size();
    window.resize(600, 40);
    QApplication::processEvents();
    EXPECT_FALSE(label->Elided());
    EXPECT_GT(label->DisplayedText().size(), narrow);
}

} // namespace
