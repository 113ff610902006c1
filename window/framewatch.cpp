#include "framewatch.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdint>

namespace volmik
{

namespace
{

// The first bytes of the X events looked at, as the X protocol lays them out.
struct XEventHead {
    std::uint8_t type; // the top bit marks an event sent by another client
    std::uint8_t detail;
    std::uint16_t sequence;
    std::uint32_t first;  // the window for PropertyNotify, the event window for ConfigureNotify
    std::uint32_t second; // the window for ConfigureNotify
};

constexpr std::uint8_t configureNotify = 22;
constexpr std::uint8_t propertyNotify = 28;

} // namespace

FrameWatch::FrameWatch(QWidget *window) : QObject(window), window_(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const WId id = window_->internalWinId();
    if (!id)
        return false;
    const auto *event = static_cast<const XEventHead *>(message);
    const std::uint8_t type = event->type & 0x7f;
    const bool ours = (type == configureNotify && event->second == id) ||
                      (type == propertyNotify && event->first == id);
    // Qt handles the event after this filter: report once it has.
    if (ours)
        QMetaObject::invokeMethod(this, &FrameWatch::changed, Qt::QueuedConnection);
    return false;
}

} // namespace volmik
