/*
 * Sends touch frames on one window through a QTest touch sequence created without auto-commit, so
 * nothing goes out until commit(). The finger positions it keeps let each commit list untouched
 * fingers as stationary, and drop lifted fingers only after their release has been sent.
 */
#include "fingers.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace volmik
{

Fingers::Fingers(QWindow *window, QPointingDevice *device)
    : window_(window), device_(device), frame_(QTest::touchEvent(window, device, false))
{
}

Fingers &Fingers::down(int id, QPoint at)
{
    frame_.press(id, at, window_);
    at_[id] = at;
    moved_ << id;
    return *this;
}

Fingers &Fingers::moveBy(int id, int dx)
{
    at_[id] += QPoint(dx, 0);
    frame_.move(id, at_[id], window_);
    moved_ << id;
    return *this;
}

Fingers &Fingers::up(int id)
{
    frame_.release(id, at_[id], window_);
    moved_ << id;
    lifted_ << id;
    return *this;
}

void Fingers::commit()
{
    for (const auto &[id, at] : at_) {
        if (!moved_.contains(id))
            frame_.stationary(id);
    }
    frame_.commit();
    for (int id : std::as_const(lifted_))
        at_.erase(id);
    moved_.clear();
    lifted_.clear();
}

// Positions are cleared, so the next frame starts with no finger down.
void Fingers::cancel()
{
    QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(
        window_, device_);
    QCoreApplication::processEvents();
    at_.clear();
}

} // namespace volmik
