/*
 * Builds the test window with optional seed, recorded messages and a size; open() shows it and
 * waits until it is exposed, or active when asked.
 */
#include "windowfixture.h"

#include <QTest>

namespace volmik
{

WindowFixture::WindowFixture(QSize size, std::optional<unsigned> seed)
{
    if (seed)
        window.seedRandom(*seed);
    window.setMessageAnswerer([this](const QString &text) { messages << text; });
    if (!size.isEmpty())
        window.resize(size);
}

bool WindowFixture::open(bool active)
{
    window.show();
    if (!active)
        return QTest::qWaitForWindowExposed(&window);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace volmik
