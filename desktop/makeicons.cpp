// Build-time tool: writes the program icon as PNG files for the hicolor icon theme.
// Usage: volmik-icons OUTPUT_DIR ICON_NAME SIZE... → OUTPUT_DIR/NxN/apps/ICON_NAME.png

#include "pictures.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace
{

// Nearest neighbour keeps the 16-colour table and the hard pixel edges that smoothing would blur:
// each target pixel takes the source pixel under its centre, so whole factors repeat pixels evenly.
QImage scaledSharp(const QImage &source, int size)
{
    QImage target(size, size, source.format());
    target.setColorTable(source.colorTable());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            target.setPixel(x, y,
                            source.pixelIndex((2 * x + 1) * source.width() / (2 * size),
                                              (2 * y + 1) * source.height() / (2 * size)));
    return target;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR ICON_NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QImage icon = volmik::programIcon();

    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < icon.width()) {
            std::fprintf(stderr, "%s: not a size of at least %d: %s\n", argv[0], icon.width(),
                         argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outputDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !scaledSharp(icon, size).save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
