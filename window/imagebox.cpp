#include "imagebox.h"

#include "pictures.h"

#include <QPainter>

namespace volmik
{

ImageBox::ImageBox(const QImage &picture, QWidget *parent) : QWidget(parent), m_picture(picture) {}

const QImage &ImageBox::picture() const
{
    return m_picture;
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_rendered.size() != size())
        m_rendered = renderForControl(m_picture, size());
    QPainter painter(this);
    // On a scaled screen the two-colour pictures must grow by whole pixels, not blur.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), m_rendered);
}

} // namespace volmik
