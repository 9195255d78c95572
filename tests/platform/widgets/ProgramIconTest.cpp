// The program's own icon: a picture of ours that draws at the sizes a desktop asks for.
#include "platform/widgets/OrrindelApplication.h"

#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

TEST(ProgramIcon, DrawsAsATileWithRoundedCornersAtEverySize)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 128}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Drawn in the middle; the rounded corner left clear (a missing picture is all clear).
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    QLabel shown;
    shown.setPixmap(icon.pixmap(QSize(128, 128)));
    shown.resize(128, 128);
    EXPECT_TRUE(SaveScreenshot(shown, QStringLiteral("program-icon")));
}

} // namespace
