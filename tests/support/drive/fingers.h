#pragma once

#include <QList>
#include <QPoint>
#include <QTest>

#include <map>

class QPointingDevice;
class QWindow;

namespace volmik
{

// Fingers on one window, frame by frame as a touch screen reports them: every finger that is
// down appears in each frame, those that did not move as stationary.
class Fingers
{
public:
    Fingers(QWindow *window, QPointingDevice *device);

    Fingers &down(int id, QPoint at);
    Fingers &moveBy(int id, int dx);
    Fingers &up(int id);
    void commit();
    // The window system takes the touch away, as it does for a gesture of its own.
    void cancel();

private:
    QWindow *window_;
    QPointingDevice *device_;
    QTest::QTouchEventSequence frame_;
    std::map<int, QPoint> at_;
    QList<int> moved_;
    QList<int> lifted_;
};

} // namespace volmik
