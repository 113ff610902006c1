#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace volmik
{

// Reports, once Qt has taken it in, each new geometry or property that the X server announces
// for a top-level window: a window manager's frame around it is known only then. Elsewhere
// it reports nothing.
class FrameWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit FrameWatch(QWidget *window);
    ~FrameWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void changed();

private:
    QWidget *window_;
};

} // namespace volmik
