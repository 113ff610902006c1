#pragma once

namespace volmik
{

class ReadableWindow;

// The names and descriptions a screen reader reads of the window's controls, in French, and
// what it is told as they change.
//
// nameControls once every control exists: it names them, and from then on describes the
// fraction asked as its labels are written, point A's place as the disc judges it, the
// graduations and the points where they move to, and the score as the gauge takes it. The disc
// itself tells its state from its verdict, and Disc::setVerdict announces the change.
void nameControls(ReadableWindow &window);
void watchVisibility(ReadableWindow &window); // once every control exists

} // namespace volmik
