#pragma once

#include "jeu.h"

#include <QSize>
#include <QStringList>

#include <optional>

namespace volmik
{

// The real window as the window tests want it: sized for every control (an empty size keeps the
// window's own), seeded when asked (else from the clock, as the program is), its messages
// recorded instead of shown in boxes. open() shows it and waits until it is on screen.
class WindowFixture
{
public:
    static constexpr QSize roomForEveryControl{1100, 700}; // nothing scrolls

    explicit WindowFixture(QSize size = roomForEveryControl,
                           std::optional<unsigned> seed = std::nullopt);

    // False when the window never came on screen, or was not made active when asked.
    [[nodiscard]] bool open(bool active = false);
    // Lets the game's boxes be real modal ones from now on.
    void useRealMessageBoxes() { window.setMessageAnswerer({}); }

    Tfm window;
    QStringList messages;
};

} // namespace volmik
