#include "widgets/SvgIcon.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace orvane {
namespace {

// Every picture of the resource draws something, and only in the ink it is
// given: a picture with a colour of its own would not follow the palette.
TEST(SvgIcon, EveryPictureDrawsInTheGivenInkOnly)
{
    const QStringList files = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
    ASSERT_GE(files.size(), 10);
    for (const QColor& ink : {QColor(Qt::black), QColor(200, 30, 40)}) {
        for (const QString& file : files) {
            const QString name = file.chopped(4);
            const QImage image = svgPixmap(name, QSize(24, 24), ink).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() < 255)
                        continue; // edges blend with the background
                    ++drawn;
                    // Overlapping smoothed edges may round a channel by one.
                    const int off = std::max({std::abs(c.red() - ink.red()), std::abs(c.green() - ink.green()),
                                              std::abs(c.blue() - ink.blue())});
                    EXPECT_LE(off, 2) << name.toStdString() << " at " << x << "," << y;
                }
            EXPECT_GT(drawn, 10) << name.toStdString();
        }
    }
}

TEST(SvgIcon, UnknownNameGivesNothing)
{
    EXPECT_TRUE(svgPixmap(QStringLiteral("no-such-picture"), QSize(16, 16), Qt::black).isNull());
    EXPECT_TRUE(svgIcon(QStringLiteral("no-such-picture"), 16, nullptr).isNull());
    EXPECT_TRUE(svgPixmap(QStringLiteral("apply"), QSize(0, 0), Qt::black).isNull());
}

} // namespace
} // namespace orvane
