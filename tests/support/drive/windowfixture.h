#pragma once

#include "step.h"
#include "testwindow.h"

#include <QList>
#include <QSize>
#include <QStringList>

#include <optional>

namespace volmik
{

// The real window as the tests and the pupil want it, the one owner of the window a test drives:
// sized for every control (an empty size keeps the window's own), seeded when asked (else from
// the clock, as the program is), its messages recorded instead of shown in boxes, with what stood
// on screen while each was up. open() shows it and waits until it is on screen.
class WindowFixture
{
public:
    static constexpr QSize roomForEveryControl{1100, 700}; // nothing scrolls

    explicit WindowFixture(QSize size = roomForEveryControl,
                           std::optional<unsigned> seed = std::nullopt);

    // Shows the window; fails when it never came on screen, or was not made active when asked.
    Outcome open(bool active = false);
    // Lets the game's boxes be real modal ones from now on: nothing is recorded any more.
    void useRealMessageBoxes();
    bool recording() const { return recording_; }

    TestWindow window;
    QStringList messages;
    QList<int> gaugeWhileUp;       // the gauge, while each message was up
    QList<bool> correctionWhileUp; // whether a correction was shown, while each message was up

private:
    bool recording_ = true;
};

} // namespace volmik
