// Plays into the middle of a question and into a correction, and saves what the screen shows.
// Run under a display (tools/screenshots starts Xvfb): volmik-screenshots OUTDIR

#include "controls.h"
#include "jeu.h"
#include "pupil.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

using volmik::readScreen;
using volmik::Tfm;

namespace
{

void save(Tfm &window, const QString &path)
{
    QTest::qWait(300); // let the X server paint what the window drew
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    if (!shot.save(path))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    Tfm window;
    window.setMessageAnswerer([](const QString &) {});
    window.seedRandom(7); // the same pictures at every run
    window.resize(1000, 620);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was not shown");

    QTest::mouseClick(window.level2, Qt::LeftButton);
    QTest::mouseClick(window.depart, Qt::LeftButton);
    const int answer = readScreen(window).answer();
    // Stand one graduation before the answer, or after it when the answer is 40.
    const int near = answer >= 80 ? answer - 40 : answer + 40;
    if (!volmik::dragThenStep(window, near))
        qFatal("point A did not reach %d", near);
    save(window, out + QStringLiteral("/question.png"));

    QTest::mouseClick(window.valid, Qt::LeftButton);
    save(window, out + QStringLiteral("/correction.png"));
    return 0;
}
