#pragma once

#include <QImage>

namespace volmik
{

// How many pixels of `image` are exactly `colour`.
inline int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    }
    return count;
}

} // namespace volmik
