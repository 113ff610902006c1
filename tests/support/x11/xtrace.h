#pragma once

// The X requests one program sends, as a remote session carries them.

#include "outcome.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace volmik
{

// A display of xtrace's in front of the test's display: it passes every request on, denies every
// extension (no shared memory, as over a network) and writes each request down, with its size.
class XTrace
{
public:
    XTrace() = default;
    ~XTrace();
    XTrace(const XTrace &) = delete;
    XTrace &operator=(const XTrace &) = delete;

    // Starts xtrace in front of the display $DISPLAY names, on a display number no other server
    // takes meanwhile.
    Outcome start(int patience);
    void stop();

    // `environment` with the program sent through xtrace's display.
    QProcessEnvironment through(QProcessEnvironment environment) const;

    struct Requests {
        int count = 0;
        qint64 bytes = 0;
    };
    // The requests of every kind ("PutImage", "CopyArea"...) sent since the last mark.
    QMap<QString, Requests> sinceMark() const;
    Requests totalSinceMark() const;
    void mark();
    // Waits until no request has come for `quiet` ms, within `patience` ms.
    Outcome waitUntilQuiet(int quiet, int patience) const;

private:
    qint64 logSize() const;

    QTemporaryDir files_;
    QProcess xtrace_;
    QString display_;
    QFile lock_; // the display number's lock, as an X server holds it
    QString log_;
    qint64 mark_ = 0;
};

} // namespace volmik
