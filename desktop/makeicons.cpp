// Build-time tool: writes the program icon as PNG files for the hicolor icon theme, or as one
// Windows icon file holding every size.
// Usage: volmik-icons OUTPUT_DIR ICON_NAME SIZE... → OUTPUT_DIR/NxN/apps/ICON_NAME.png
//        volmik-icons --ico FILE SIZE...          → FILE, a .ico of PNG images

#include "pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>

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

// A Windows icon file: its header, one directory entry a picture, then the pictures as PNG,
// which Windows reads in icons since Vista. Sizes are 1 to 256; 256 is written as 0.
QByteArray icoFile(const QList<QImage> &pictures)
{
    QList<QByteArray> pngs;
    for (const QImage &picture : pictures) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        pngs.append(png);
    }
    QByteArray file;
    const auto put16 = [&file](int value) {
        char bytes[2];
        qToLittleEndian<quint16>(quint16(value), bytes);
        file.append(bytes, 2);
    };
    const auto put32 = [&file](qint64 value) {
        char bytes[4];
        qToLittleEndian<quint32>(quint32(value), bytes);
        file.append(bytes, 4);
    };
    put16(0); // reserved
    put16(1); // an icon, not a cursor
    put16(int(pictures.size()));
    qint64 offset = 6 + 16 * pictures.size();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        file.append(char(pictures[i].width() % 256));
        file.append(char(pictures[i].height() % 256));
        file.append(char(0)); // no colour table: PNG
        file.append(char(0)); // reserved
        put16(1);             // colour planes
        put16(32);            // bits a pixel
        put32(pngs[i].size());
        put32(offset);
        offset += pngs[i].size();
    }
    for (const QByteArray &png : pngs)
        file.append(png);
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    const bool ico = argc >= 2 && qstrcmp(argv[1], "--ico") == 0;
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s OUTPUT_DIR ICON_NAME SIZE...\n       %s --ico FILE SIZE...\n",
                     argv[0], argv[0]);
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[ico ? 2 : 1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QImage icon = volmik::programIcon();

    QList<QImage> pictures;
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < icon.width() || (ico && size > 256)) {
            std::fprintf(stderr, "%s: not a size of at least %d%s: %s\n", argv[0], icon.width(),
                         ico ? " and at most 256" : "", argv[i]);
            return 2;
        }
        if (ico) {
            pictures.append(scaledSharp(icon, size).convertToFormat(QImage::Format_ARGB32));
            continue;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outputDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !scaledSharp(icon, size).save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    if (ico) {
        QFile file(outputDir);
        if (!file.open(QIODevice::WriteOnly) || file.write(icoFile(pictures)) < 0) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(outputDir));
            return 1;
        }
    }
    return 0;
}
