#pragma once

#include "outcome.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

namespace volmik
{

// A headless Wayland session with XWayland, as a pupil's login gives one: a compositor started
// with nothing but its virtual screen, the message buses it needs, and the environment that a
// program started from the session's menu inherits. Ended when it goes.
class Session
{
public:
    enum class Compositor { Weston, KWin, GnomeShell };
    // How the messages of the compositor and its buses are kept: with the caller's errors, as
    // a test shows them beside its own, or each in a log file of the session's, as a tool that
    // prints its own results keeps them.
    enum class Messages { Forwarded, Logged };

    struct Settings {
        Compositor compositor = Compositor::Weston;
        QSize size{1280, 800};
        // The session's runtime directory, where its sockets live: one of its own.
        QString runtimeDirectory;
        // Where the compositor's logs go, and in Logged mode all the session's messages.
        QString logs;
        Messages messages = Messages::Forwarded;
        int patience = 30000; // ms a step may take on a slow, shared machine
    };

    // weston, kwin (or kwin_wayland) and gnome-shell.
    static std::optional<Compositor> compositorNamed(const QString &name);
    static QString nameOf(Compositor compositor);

    // The session that `base`, the caller's environment, starts from.
    Session(const Settings &settings, const QProcessEnvironment &base);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Starts the compositor and waits for its X display.
    Outcome start();
    // Ends the compositor, whatever it started and left behind, and the buses.
    void end();

    // What a program started in the session inherits: its WAYLAND_DISPLAY, DISPLAY and, where
    // the compositor needs them, XAUTHORITY and the session bus.
    QProcessEnvironment environment() const { return environment_; }
    // The session bus, where the compositor has one; empty otherwise.
    QString busAddress() const;
    bool isRunning() const { return compositor_.state() != QProcess::NotRunning; }

private:
    Outcome startWeston();
    Outcome startKWin();
    Outcome startGnomeShell();
    Outcome startCompositor(const QString &program, const QStringList &arguments,
                            const QProcessEnvironment &environment);
    Outcome startBus(QProcess &bus, const QString &socket, const QString &log);
    Outcome startSessionBus();
    void keep(QProcess &process, const QString &log);
    bool xAnswers() const;
    void endCompositor();

    Settings settings_;
    QProcessEnvironment environment_;
    QProcess compositor_;
    pid_t compositorGroup_ = 0;       // the compositor and all it starts
    qint64 sessionKeeper_ = 0;        // the process whose end ends KWin
    QProcess systemBus_, sessionBus_; // the session's own
};

} // namespace volmik
