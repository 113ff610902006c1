/*
 * Builds the environment the program runs in under X and starts it: startProgram applies that
 * environment, starts the binary, then polls the display until the program's window VOLMIK
 * appears.
 */
#include "program.h"

#include <QTest>

namespace volmik
{

QProcessEnvironment xcbEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QProcessEnvironment withFullLeakStacks(QProcessEnvironment environment)
{
    // Existing sanitizer options are kept and the new one appended after a colon, or standing
    // alone when there were none: "detect_leaks=1" becomes
    // "detect_leaks=1:fast_unwind_on_malloc=0".
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") +
                           QStringLiteral("fast_unwind_on_malloc=0"));
    return environment;
}

Outcome startProgram(QProcess &program, const QProcessEnvironment &environment,
                     const QString &binary, const QStringList &arguments, const XSession &x,
                     XSession::Window &window, int patience)
{
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(binary, arguments);
    ENSURE(program.waitForStarted(patience), program.errorString());
    // The lambda assigns window on each poll, so it is still 0 after a timeout.
    const bool shown = QTest::qWaitFor(
        [&] { return (window = x.windowOf(program.processId(), QStringLiteral("VOLMIK"))) != 0; },
        patience);
    ENSURE(shown,
           QStringLiteral("%1 showed no window VOLMIK within %2 ms").arg(binary).arg(patience));
    return {};
}

} // namespace volmik
