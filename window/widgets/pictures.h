#pragma once

#include <QImage>
#include <QSize>

namespace volmik
{

// The pictures shown by the window's image controls, built pixel by pixel. The two-colour
// ones have the table {0 black, 1 white}; the others index the 16-colour table.

QImage graduatedLine(int level); // 1 <= level <= 3
QImage markBar();
QImage pointMarker();
QImage correctionMarker();
QImage windowIcon();
QImage programIcon();

// Size at which an image control draws a picture from its top-left corner: natural when it
// fits, otherwise shrunk with its proportions kept. The picture is not empty.
QSize drawnSize(QSize picture, QSize control);

// What an image control of the given size paints: the picture drawn at drawnSize, with its
// white pixels and the area it leaves uncovered fully transparent.
QImage renderForControl(const QImage &picture, QSize control);

} // namespace volmik
