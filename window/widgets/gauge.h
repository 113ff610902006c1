#pragma once

#include <QProgressBar>

namespace volmik
{

// The score gauge: a vertical bar from 0 to 10 whose inner area fills from the bottom, in one
// plain colour, by value/maximum of its height; empty, it shows no fill at all.
class Gauge : public QProgressBar
{
    Q_OBJECT
public:
    explicit Gauge(QWidget *parent);

    // The area inside the frame, which the fill grows in.
    QRect inner() const;
    // The rows of `inner()` that the current value fills, counted from the bottom.
    int filledRows() const;
    QColor fillColour() const;
    QColor emptyColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace volmik
