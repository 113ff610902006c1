#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

class QWidget;

namespace volmik
{

// The frame a window manager puts around a top-level window. On X11 it is read from the
// window manager's _NET_FRAME_EXTENTS, which it sets only once it has framed the window, and
// each new geometry or new frame the X server announces for the window is reported once Qt has
// taken it in. Elsewhere the frame is what Qt knows of it.
class FrameWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit FrameWatch(QWidget *window);
    ~FrameWatch() override;

    QMargins margins() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void changed();

private:
    // 0 where there is no X server.
    unsigned int frameExtentsAtom() const;

    QWidget *window_;
    mutable unsigned int extentsAtom_ = 0;
};

// Whether a window manager frames and places the windows: on X11, whether one has announced
// itself on the root window; on any other platform the system does.
bool windowManagerRuns();

} // namespace volmik
