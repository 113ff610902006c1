#pragma once

#include "windowops.h"

namespace volmik
{

class ImageBox;
class Tfm;

// What a screen reader reads of the window, in French. installAccessibleKinds runs before the
// window and its controls are made (a screen reader learns of them as they are made);
// nameControls once every control exists; the describe functions after the change they tell of.
//
// The disc needs no call: it tells its state from its verdict, and Disc::setVerdict announces
// the change.
void installAccessibleKinds();
void nameControls(Tfm &window);
void describeFraction(Tfm &window);              // after nume or deno changed
void describeMark(ImageBox &bar, int number);    // after the bar of `number` moved
void describeMarker(Tfm &window, Marker marker); // after pt or pt2 moved

} // namespace volmik
