#pragma once

#include "windowops.h"

namespace volmik
{

class ImageBox;
class ReadableWindow;

// The names and descriptions a screen reader reads of the window's controls, in French, and
// what it is told as they change: nameControls once every control exists; the describe
// functions after the change they tell of.
//
// The disc needs no call: it tells its state from its verdict, and Disc::setVerdict announces
// the change.
void nameControls(ReadableWindow &window);
void watchVisibility(ReadableWindow &window);                   // once every control exists
void describeFraction(ReadableWindow &window, Caption changed); // after nume or deno changed
void describeMark(ImageBox &bar, int number);                   // after the bar of `number` moved
void describeMarker(ReadableWindow &window, Marker marker);     // after pt or pt2 moved
void describePoint(ReadableWindow &window);                     // after the disc took its verdict
void tellScore(ReadableWindow &window, int score);              // after the gauge moved

} // namespace volmik
