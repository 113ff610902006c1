#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

namespace volmik
{

// The Qt platform the game asks for in the session that `environment` describes, or nothing
// to leave the choice to Qt.
//
// A Wayland session that also offers an X display (XWayland, as GNOME and KDE Plasma do) gets
// the X11 platform: there the window manager centres each message over the game, keeps it modal
// and framed with its title, as on Xfce, where a Wayland program cannot place its windows and
// its dialogs come out wherever the compositor puts them, some unframed. Wayland alone gets
// Wayland. QT_QPA_PLATFORM, when set, is the user's choice and is kept.
QByteArray chosenPlatform(const QProcessEnvironment &environment);

} // namespace volmik
