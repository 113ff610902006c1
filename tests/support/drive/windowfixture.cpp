/*
 * Sets up the real window a test drives: its message answerer records each message together with
 * the gauge value and whether a correction showed at that moment, and open() shows the window,
 * waiting until it is exposed or, when asked, active.
 */
#include "windowfixture.h"

#include "imagebox.h"

#include "controls.h"
#include <QProgressBar>

#include <QTest>

namespace volmik
{

WindowFixture::WindowFixture(QSize size, std::optional<unsigned> seed) : window(seed)
{
    window.setMessageAnswerer([this](const QString &text) {
        messages << text;
        gaugeWhileUp << window.jarre->value();
        correctionWhileUp << (window.ok->isVisible() || window.pt2->isVisible());
    });
    if (!size.isEmpty())
        window.resize(size);
}

Outcome WindowFixture::open(bool active)
{
    window.show();
    if (!active) {
        ENSURE(QTest::qWaitForWindowExposed(&window), QStringLiteral("the window was not shown"));
        return {};
    }
    window.activateWindow();
    ENSURE(QTest::qWaitForWindowActive(&window), QStringLiteral("the window was not made active"));
    return {};
}

void WindowFixture::useRealMessageBoxes()
{
    // An empty answerer hands messages to real boxes, so the three recorded lists stop growing
    // from here on.
    window.setMessageAnswerer({});
    recording_ = false;
}

} // namespace volmik
