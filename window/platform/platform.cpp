#include "platform.h"

namespace volmik
{

QByteArray chosenPlatform(const QProcessEnvironment &environment)
{
    const auto given = [&](const char *name) {
        return !environment.value(QLatin1String(name)).isEmpty();
    };
    if (given("QT_QPA_PLATFORM") || !given("WAYLAND_DISPLAY"))
        return {};
    // Should the X server fail to start, the Wayland session is still there to show the game.
    if (given("DISPLAY"))
        return QByteArrayLiteral("xcb;wayland");
    return QByteArrayLiteral("wayland");
}

} // namespace volmik
