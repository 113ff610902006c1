// Saves the README's two pictures as the window draws them: volmik-screenshots OUTDIR
// tools/screenshots runs it on the offscreen platform, as tst_screenshots draws them.

#include "showcase.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    volmik::Showcase shots;
    if (const volmik::Outcome taken = volmik::photographShowcase(shots); !taken.ok()) {
        std::fprintf(stderr, "volmik-screenshots: %s\n", qPrintable(taken.message()));
        return 1;
    }
    for (const auto &[image, name] : {std::pair{shots.question, "question.png"},
                                      std::pair{shots.correction, "correction.png"}}) {
        const QString path = out + QLatin1Char('/') + QLatin1String(name);
        if (!image.save(path)) {
            std::fprintf(stderr, "volmik-screenshots: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
