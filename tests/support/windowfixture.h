#pragma once

#include "jeu.h"

#include <QSize>
#include <QStringList>

namespace volmik
{

// The real window as most window tests want it: seeded, sized for every control, its messages
// recorded instead of shown in boxes. open() shows it and waits until it is on screen.
class WindowFixture
{
public:
    explicit WindowFixture(QSize size = {1100, 700}, unsigned seed = 20261215);

    // False when the window never came on screen.
    [[nodiscard]] bool open();
    // Lets the game's boxes be real modal ones from now on.
    void useRealMessageBoxes() { window.setMessageAnswerer({}); }

    Tfm window;
    QStringList messages;
};

} // namespace volmik
