#pragma once

// The real program on the test's display, started as a desktop's menu starts it.

#include "xsession.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace volmik
{

// The system's environment with the program bound to X: no Wayland display, the xcb platform.
QProcessEnvironment xcbEnvironment();
// Under the sanitizers, a leak's stack is followed through libraries built without frame pointers,
// so that tools/lsan.supp can name the function that allocated it.
QProcessEnvironment withFullLeakStacks(QProcessEnvironment environment);

// Starts `binary` in `program` with `environment`, its errors shown with the test's, and waits up
// to `patience` ms until its top-level window VOLMIK shows on `x`, which `window` then names.
Outcome startProgram(QProcess &program, const QProcessEnvironment &environment,
                     const QString &binary, const QStringList &arguments, const XSession &x,
                     XSession::Window &window, int patience);

} // namespace volmik
