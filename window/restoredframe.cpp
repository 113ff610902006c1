#include "restoredframe.h"

#include "framewatch.h"

#include <QEvent>
#include <QWidget>

namespace volmik
{

namespace
{

// A window manager that keeps refusing the size is left to have its way after this.
constexpr int mostFits = 3;

} // namespace

RestoredFrame::RestoredFrame(QWidget *window, const QRect &frame)
    : QObject(window), window_(window), frame_(frame)
{
    // With no frame yet, the client area takes the whole size; a top-level move places the frame.
    window_->move(frame_.topLeft());
    window_->resize(frame_.size());
    window_->installEventFilter(this);
    connect(new FrameWatch(window_), &FrameWatch::changed, this, [this] {
        if (!done_)
            fit();
    });
}

bool RestoredFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only what the window system reports comes with the frame as it is now; the window's own
    // moves would come with the frame it had before.
    if (watched == window_ && !done_ && event->spontaneous() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::WindowStateChange))
        fit();
    return QObject::eventFilter(watched, event);
}

void RestoredFrame::fit()
{
    if (!window_->isVisible() || window_->windowState() != Qt::WindowNoState)
        return;
    const QRect frame = window_->frameGeometry();
    const QRect client = window_->geometry();
    if (frame == frame_) {
        done_ = true; // from now on the pupil moves and sizes the window
        return;
    }
    if (frame == client) // no frame known yet, or no window manager
        return;
    // Only the size given before the frame was known is fitted; any other is someone's choice.
    if (fits_ == 0 && client.size() != frame_.size())
        return;
    if (++fits_ > mostFits) {
        done_ = true;
        return;
    }
    window_->resize(frame_.size() - (frame.size() - client.size()));
    window_->move(frame_.topLeft());
}

} // namespace volmik
