#pragma once

#include "outcome.h"

#include <QImage>
#include <QProcessEnvironment>
#include <QString>

namespace volmik
{

// What a headless compositor shows, asked of it the way its own desktop asks, or a null image
// when none came within `timeout` ms: a loaded machine can hold the compositor's next repaint,
// which takes the shot, back for long, and a caller may ask again.

// weston started with --debug, through weston-screenshooter run in `session`, which writes its
// file into `folder`.
QImage westonScreenshot(const QProcessEnvironment &session, const QString &folder, int timeout);

// KWin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1, whose session bus is at `bus`: the
// whole workspace, through a pipe.
QImage kwinScreenshot(const QString &bus, int timeout);

// Whether KWin, whose session bus is at `bus`, offers its screenshots at all: only where it
// composites with OpenGL.
bool kwinTakesScreenshots(const QString &bus, int timeout);

// GNOME Shell, whose session bus is at `bus`, into `file`. It takes shots only for the names it
// trusts: the caller takes the name of GNOME's screenshot tool for the call.
QImage gnomeShellScreenshot(const QString &bus, const QString &file, int timeout);

// Asks GNOME Shell, whose session bus is at `bus`, to leave the overview it opens a session
// with, as a pupil's first click on a window does; fails when it did not take the request.
Outcome leaveGnomeShellOverview(const QString &bus, int timeout);

// The application that GNOME Shell, whose session bus is at `bus`, takes the X window of class
// `wmClass` for, which its top bar and dock name and show the icon of: the id of the launcher
// that matched it ("org.example.App.desktop"), or one made up from the window; empty when the
// shell knows no such window or did not answer.
QString gnomeShellApplicationOf(const QString &bus, const QString &wmClass, int timeout);

} // namespace volmik
