// Plays into the middle of a question and into a correction, and saves what the screen shows.
// Run under a display (tools/screenshots.sh starts Xvfb): volmik-screenshots OUTDIR

#include "controls.h"
#include "jeu.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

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

// The slider position where question q's answer lies, read off the screen as a pupil would:
// the distance between the marks of 0 and 1 is the unit.
int answerOnScreen(const Tfm &window)
{
    const int unit = window.l02->x() - window.l01->x();
    return window.nume->text().toInt() * unit / window.deno->text().toInt();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    Tfm window;
    window.setMessageAnswerer([](const QString &) {});
    window.resize(1000, 620);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was not shown");

    QTest::mouseClick(window.level2, Qt::LeftButton);
    QTest::mouseClick(window.depart, Qt::LeftButton);
    const int answer = answerOnScreen(window);
    // Stand one graduation before the answer, or after it when the answer is 40.
    const int near = answer >= 80 ? answer - 40 : answer + 40;
    window.potard->setValue(near);
    save(window, out + QStringLiteral("/question.png"));

    QTest::mouseClick(window.valid, Qt::LeftButton);
    save(window, out + QStringLiteral("/correction.png"));
    return 0;
}
