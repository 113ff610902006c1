#include "restoredframe.h"

#include "framewatch.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace volmik
{

namespace
{

// A window manager that keeps refusing the size is left to have its way after this.
constexpr int mostFits = 3;

} // namespace

RestoredFrame::RestoredFrame(QWidget *window, const QRect &frame)
    : QObject(window), window_(window), frame_(frame), watch_(new FrameWatch(window))
{
    // With no frame yet, the client area takes the whole size; a top-level move places the frame.
    window_->move(frame_.topLeft());
    window_->resize(frame_.size());
    window_->installEventFilter(this);
    connect(watch_, &FrameWatch::changed, this, [this] {
        if (!done_)
            fit();
    });
}

bool RestoredFrame::eventFilter(QObject *watched, QEvent *event)
{
    // What the window system reports may come with a new frame; the window's own moves do not.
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
    const QMargins margins = watch_->margins();
    if (margins.isNull()) // not framed yet, or no window manager
        return;
    const QRect client = window_->geometry();
    const QRect wanted = frame_.marginsRemoved(margins);
    if (client == wanted) {
        done_ = true; // from now on the pupil moves and sizes the window
        return;
    }
    // Only the size given before the frame was known is fitted; any other is someone's choice.
    if (fits_ == 0 && client.size() != frame_.size())
        return;
    if (++fits_ > mostFits) {
        done_ = true;
        return;
    }
    window_->setGeometry(wanted);
}

void showMaximized(QWidget *window)
{
    if (!windowManagerRuns()) {
        window->setGeometry(window->screen()->geometry());
        window->show();
        return;
    }
    window->showMaximized();
}

} // namespace volmik
