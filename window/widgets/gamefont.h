#pragma once

#include <QFont>

namespace volmik
{

// The game's handwriting-like font at a pixel size: Comic Sans MS, which Windows has and for
// which Linux desktops with Comic Neue installed answer with it. A build that carries Comic Neue
// registers it the first time, where the system has no Comic Sans MS, and stands it in for it.
QFont gameFont(int pixelSize);

} // namespace volmik
