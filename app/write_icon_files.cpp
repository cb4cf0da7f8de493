// Writes the program's icon as a desktop's icon theme keeps it, from the drawing the window
// uses: OUTDIR/hicolor/NxN/apps/NAME.png for each size asked for, and
// OUTDIR/hicolor/scalable/apps/NAME.svg. Run at build time on the offscreen platform.

#include "app/main_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

// The drawing's own grid: its coordinates run from 0 to 32.
constexpr int kDrawingSide = 32;

QString themeFile(const QString& outDir, const QString& sizeFolder, const QString& fileName)
{
    const QString folder = outDir + QStringLiteral("/hicolor/") + sizeFolder + QStringLiteral("/apps");
    if (!QDir().mkpath(folder))
        return {};
    return folder + QLatin1Char('/') + fileName;
}

bool writePng(const QString& outDir, const QString& name, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintMainIcon(painter, size);
    }
    const QString file = themeFile(outDir, QStringLiteral("%1x%1").arg(size), name + QStringLiteral(".png"));
    return !file.isEmpty() && image.save(file, "PNG");
}

bool writeSvg(const QString& outDir, const QString& name)
{
    const QString file = themeFile(outDir, QStringLiteral("scalable"), name + QStringLiteral(".svg"));
    if (file.isEmpty())
        return false;
    QSvgGenerator generator;
    generator.setFileName(file);
    generator.setTitle(QStringLiteral("Tarvelo"));
    generator.setSize(QSize(kDrawingSide, kDrawingSide));
    generator.setViewBox(QRect(0, 0, kDrawingSide, kDrawingSide));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    paintMainIcon(painter, kDrawingSide);
    return painter.end();
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: tarvelo_icon_files OUTDIR NAME SIZE...\n", stderr);
        return 2;
    }
    const QString outDir = args.at(1);
    const QString name = args.at(2);
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool isNumber = false;
        const int size = args.at(i).toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "tarvelo_icon_files: not a size in pixels: %s\n", qPrintable(args.at(i)));
            return 2;
        }
        if (!writePng(outDir, name, size)) {
            std::fprintf(stderr, "tarvelo_icon_files: cannot write the %d px icon under %s\n", size,
                         qPrintable(outDir));
            return 1;
        }
    }
    if (!writeSvg(outDir, name)) {
        std::fprintf(stderr, "tarvelo_icon_files: cannot write the scalable icon under %s\n", qPrintable(outDir));
        return 1;
    }
    return 0;
}
