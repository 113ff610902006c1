#pragma once

#include "outcome.h"

#include <QImage>
#include <QString>

namespace volmik
{

// The two moments the README shows, as the window draws them: a question of level 2 with point A
// one graduation from its answer, then the correction that follows "Valider". Always the same
// series (a fixed seed) in a 1000 x 620 window, so that the pictures change only when the drawing
// does.
struct Showcase {
    QImage question;
    QImage correction;
};

// Takes both pictures into `shots`; fails when the window could not be brought to them.
Outcome photographShowcase(Showcase &shots);

// The Qt that drew a picture, kept in the picture's text: another Qt or font engine smooths the
// glyphs otherwise, so pictures are compared only with the Qt that drew them.
inline constexpr char drawnWithKey[] = "Drawn with";
QString drawnWith();

// How many pixels of `drawn` differ from `kept` by more than a shade, and the first of them row by
// row; -1 when the sizes differ.
struct PictureDifference {
    int pixels = 0;
    QPoint first;
};

PictureDifference pictureDifference(const QImage &drawn, const QImage &kept);

} // namespace volmik
