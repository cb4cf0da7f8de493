// The installed icons are the window's own icon: each PNG the desktop shows at a size the window
// also has is the window's icon pixel for pixel, and the scalable icon draws the same picture as
// the PNG of every size.

#include "app/main_icon.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kPrefix = QStringLiteral(TARVELO_INSTALL_TEST_PREFIX);
const QString kAppId = QStringLiteral(TARVELO_APP_ID);

QString themeIcon(const QString& sizeFolder, const QString& suffix)
{
    return kPrefix + QStringLiteral("/share/icons/hicolor/") + sizeFolder + QStringLiteral("/apps/") + kAppId + suffix;
}

QImage installedPng(int size)
{
    return QImage(themeIcon(QStringLiteral("%1x%1").arg(size), QStringLiteral(".png")))
        .convertToFormat(QImage::Format_ARGB32);
}

// The pixels where some channel, alpha included, differs by more than a shade of antialiasing.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            int largest = 0;
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
            count += largest > 32 ? 1 : 0;
        }
    }
    return count;
}

// How much of the square the picture covers, in whole pixels.
int coveredPixels(const QImage& image)
{
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            alpha += qAlpha(image.pixel(x, y));
    return alpha / 255;
}

class ScalableIconTest : public testing::TestWithParam<int> {};

TEST(InstalledIconTest, EachPngOfASizeTheWindowHasIsTheWindowsIcon)
{
    const QIcon windowIcon = drawMainIcon();
    for (int size : {16, 32, 48, 64}) {
        SCOPED_TRACE(size);
        const QImage png = installedPng(size);
        ASSERT_FALSE(png.isNull()) << "no PNG of " << size << " px under " << kPrefix.toStdString();
        const QImage window = windowIcon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(window.size(), QSize(size, size));
        EXPECT_EQ(png, window);
    }
}

TEST_P(ScalableIconTest, DrawsWhatThePngOfEachSizeShows)
{
    const int size = GetParam();
    const QImage png = installedPng(size);
    ASSERT_FALSE(png.isNull()) << "no PNG of " << size << " px under " << kPrefix.toStdString();
    // Not an empty picture: the loudspeaker covers a good part of the square.
    EXPECT_GT(coveredPixels(png), size * size / 10);

    QSvgRenderer svg(themeIcon(QStringLiteral("scalable"), QStringLiteral(".svg")));
    ASSERT_TRUE(svg.isValid());
    QImage rendered(size, size, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
    }
    // The same shapes, drawn by another path through the painter: a few edge pixels may shade
    // apart, a shape of its own would change many.
    EXPECT_LE(differingPixels(png, rendered.convertToFormat(QImage::Format_ARGB32)), size / 8);
}

INSTANTIATE_TEST_SUITE_P(EveryThemeSize, ScalableIconTest, testing::Values(TARVELO_ICON_SIZES),
                         [](const testing::TestParamInfo<int>& info) { return "px" + std::to_string(info.param); });

}  // namespace
