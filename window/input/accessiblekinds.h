#pragma once

struct QMetaObject;

namespace volmik
{

// What each kind of the game's controls is to a screen reader: the window a window, the pictures
// and the disc images, the buttons and the slider read in the game's words and pressed only
// while they may act. Installed before the window and its controls are made (a screen reader
// learns of them as they are made), with the class of the window.
void installAccessibleKinds(const QMetaObject &window);

} // namespace volmik
