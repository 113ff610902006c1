#include "imagebox.h"

#include "pictures.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace volmik
{

namespace
{

// For each device pixel along one axis, the one or two control pixels it shows: the pixel
// under its centre, or, when the centre falls on the border of two pixels, both of them.
// -1 stands for outside the control.
struct Source {
    int first;
    int second;
};

QList<Source> deviceSources(double corner, int length, double scale, int devicePixels)
{
    QList<Source> sources;
    sources.reserve(devicePixels);
    const double start = std::floor(corner);
    for (int d = 0; d < devicePixels; ++d) {
        const double centre = (start + d + 0.5 - corner) / scale;
        const double border = std::round(centre);
        const auto inside = [length](double i) { return i >= 0 && i < length ? int(i) : -1; };
        if (std::abs(centre - border) < 1e-6)
            sources.append({inside(border - 1), inside(border)});
        else
            sources.append({inside(std::floor(centre)), inside(std::floor(centre))});
    }
    return sources;
}

// The rendered control as device pixels, `scale` of them to a pixel, for a control whose
// corner lies at `corner` within the first device pixel (0 <= corner < 1). Pixels are laid on the
// screen's pixel grid, not blended. A device pixel on the border of two control pixels is painted
// only when both have its colour, so a one-pixel tick stays one device pixel wide whichever side of
// a border it falls and two pictures' relations hold as they do unscaled; one on the corner of
// four, when three of them have it, which keeps diagonal strokes unbroken.
QImage onDevicePixels(const QImage &rendered, double scale, QPointF corner)
{
    const QSize size = rendered.size();
    const int width = int(std::ceil(corner.x() + size.width() * scale) - std::floor(corner.x()));
    const int height = int(std::ceil(corner.y() + size.height() * scale) - std::floor(corner.y()));
    const QList<Source> columns = deviceSources(corner.x(), size.width(), scale, width);
    const QList<Source> rows = deviceSources(corner.y(), size.height(), scale, height);
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const auto colour = [&rendered](int x, int y) {
        return x < 0 || y < 0 ? QRgb(0) : rendered.pixel(x, y);
    };
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const Source row = rows[y];
        for (int x = 0; x < width; ++x) {
            const Source column = columns[x];
            const QRgb shown[] = {colour(column.first, row.first), colour(column.second, row.first),
                                  colour(column.first, row.second),
                                  colour(column.second, row.second)};
            for (const QRgb c : {shown[0], shown[3]}) {
                if (std::count(std::begin(shown), std::end(shown), c) >= 3) {
                    line[x] = c;
                    break;
                }
            }
        }
    }
    out.setDevicePixelRatio(scale);
    return out;
}

} // namespace

ImageBox::ImageBox(const QImage &picture, QWidget *parent) : QWidget(parent), m_picture(picture) {}

const QImage &ImageBox::picture() const
{
    return m_picture;
}

void ImageBox::moveAlong(int left)
{
    move(left, y());
    Q_EMIT movedAlong();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_rendered.size() != size()) {
        m_rendered = renderForControl(m_picture, size());
        m_onDevice = QImage();
    }
    QPainter painter(this);
    // On a scaled screen the two-colour pictures must grow by whole pixels, not blur.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m11();
    if (toDevice.type() != QTransform::TxScale || scale <= 1 || toDevice.m22() != scale) {
        painter.drawImage(QPoint(0, 0), m_rendered);
        return;
    }
    const QPointF corner(toDevice.dx(), toDevice.dy());
    const QPointF offset(corner.x() - std::floor(corner.x()), corner.y() - std::floor(corner.y()));
    if (m_onDevice.isNull() || m_onDevice.devicePixelRatio() != scale || m_onDeviceKey != offset) {
        m_onDevice = onDevicePixels(m_rendered, scale, offset);
        m_onDeviceKey = offset;
    }
    // Drawn 1:1 from the device pixel under the corner.
    painter.drawImage(QPointF(-offset.x() / scale, -offset.y() / scale), m_onDevice);
}

} // namespace volmik
