#include "windowfixture.h"

#include <QTest>

namespace volmik
{

WindowFixture::WindowFixture(QSize size, unsigned seed)
{
    window.seedRandom(seed);
    window.setMessageAnswerer([this](const QString &text) { messages << text; });
    window.resize(size);
}

bool WindowFixture::open()
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace volmik
