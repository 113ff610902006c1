// Starts the game, plays one series with real mouse and keyboard events and quits, so that a
// memory checker sees start-up, each of the game's boxes and shut-down. Exits with 0 when the
// series ran to its final message and Quitter closed the window. Needs no display:
// QT_QPA_PLATFORM=offscreen volmik-memcheck-run

#include "controls.h"
#include "jeu.h"
#include "messagebox.h"
#include "pupil.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstdio>

using volmik::readScreen;
using volmik::Tfm;

namespace
{

QStringList messages; // every box the game opened, in order

// Answers each box the game opens with Enter, as soon as its modal loop runs.
void answerBoxes()
{
    auto *box = qobject_cast<volmik::MessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    messages.append(box->text());
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
}

QPoint inWindow(const Tfm &window, const QWidget *w, QPoint p)
{
    return w->mapTo(&window, p);
}

void click(Tfm &window, const QWidget *w, QPoint p)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inWindow(window, w, p));
}

void moveTo(Tfm &window, int aim)
{
    if (!volmik::dragThenStep(window, aim))
        qFatal("point A did not reach %d", aim);
}

void play(Tfm &window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was not shown");
    // Room for the whole line, so that the thumb can be grabbed anywhere along it.
    window.showNormal();
    window.resize(1040, 680);
    QCoreApplication::processEvents();

    click(window, window.level2, QPoint(8, window.level2->height() / 2));
    click(window, window.depart, window.depart->rect().center());
    for (int i = 1; i <= 10; ++i) {
        const int answer = readScreen(window).answer();
        if (i == 1) {
            // Untouched, the disc is red: the box asks for a precise placement.
            click(window, window.valid, window.valid->rect().center());
        } else if (i == 2) {
            // On a graduation but not the answer: corrected, then acknowledged with Space.
            moveTo(window, answer >= 40 ? answer - 40 : answer + 40);
            click(window, window.valid, window.valid->rect().center());
            QTest::keyClick(window.windowHandle(), Qt::Key_Space);
            continue;
        }
        moveTo(window, answer);
        click(window, window.valid, window.valid->rect().center());
    }
    click(window, window.Button1, window.Button1->rect().center());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, &answerBoxes);
    boxes.start(0);

    int status = 1;
    {
        Tfm window;
        window.showMaximized();
        QTimer::singleShot(0, &window, [&window] { play(window); });
        QApplication::exec();

        const bool ended =
            !messages.isEmpty() && messages.back().startsWith(QStringLiteral("C'est termin\u00e9"));
        if (ended && window.isHidden())
            status = 0;
    }
    for (const QString &m : messages)
        std::printf("box: %s\n", qPrintable(m));
    std::printf("%s\n", status == 0 ? "one series played, then quit" : "the series did not end");
    return status;
}
