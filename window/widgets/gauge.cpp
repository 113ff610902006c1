#include "gauge.h"

#include <QPainter>

namespace volmik
{

Gauge::Gauge(QWidget *parent) : QProgressBar(parent)
{
    setOrientation(Qt::Vertical);
    setRange(0, 10);
    setValue(0);
    setTextVisible(false);
    // QProgressBar repaints on a new value only when its style's chunks say the bar has grown
    // by one, judged from the last value its own painting drew, which this one replaces: with
    // Windows' style the new score stayed unseen.
    connect(this, &QProgressBar::valueChanged, this, [this] { update(); });
}

QRect Gauge::inner() const
{
    return rect().adjusted(1, 1, -1, -1);
}

int Gauge::filledRows() const
{
    const int span = maximum() - minimum();
    if (span <= 0)
        return 0;
    const qint64 rows = qint64(inner().height()) * qBound(0, value() - minimum(), span);
    return int((2 * rows + span) / (2 * span)); // rounded to the nearest row
}

QColor Gauge::fillColour() const
{
    return palette().color(QPalette::Highlight);
}

QColor Gauge::emptyColour() const
{
    return palette().color(QPalette::Base);
}

void Gauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid)); // the frame, left round the inside
    const QRect area = inner();
    painter.fillRect(area, emptyColour());
    const int rows = filledRows();
    if (rows > 0)
        painter.fillRect(area.left(), area.bottom() - rows + 1, area.width(), rows, fillColour());
}

} // namespace volmik
