/*
 * Sends AT-SPI object events itself on the connection Qt's bridge holds to the accessibility bus:
 * a visibility state change or a new description for a control. Each public function returns at
 * once unless accessibility is active and that connection is up, then finds the path Qt publishes
 * the control under, and sends the event from that path.
 */
#include "atspi.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace volmik
{

namespace
{

const QString objectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
const QString root = QStringLiteral("/org/a11y/atspi/accessible/root");

// Qt's bridge names its connection to the accessibility bus "a11y"; it is connected only while
// a screen reader has the bus enabled.
QDBusConnection bridge()
{
    return QDBusConnection(QStringLiteral("a11y"));
}

// Where Qt's bridge publishes an object: its accessible id under the bridge's prefix.
QString pathOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    // A control with no accessible interface gets an empty path, and the callers then send
    // nothing.
    if (!iface)
        return {};
    return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface));
}

// An object reference: the sender's unique bus name and an object path, packed as one structure.
QDBusArgument reference(const QDBusConnection &bus, const QString &path)
{
    QDBusArgument ref;
    ref.beginStructure();
    ref << bus.baseService() << QDBusObjectPath(path);
    ref.endStructure();
    return ref;
}

void send(const QString &path, const QString &signal, const QString &detail, int detail1,
          const QVariant &data)
{
    QDBusConnection bus = bridge();
    QDBusMessage message = QDBusMessage::createSignal(path, objectEvents, signal);
    // The third integer is always 0; the data goes wrapped in a D-Bus variant, and the root's
    // reference ends the message.
    message << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(data))
            << QVariant::fromValue(reference(bus, root));
    bus.send(message);
}

bool listening()
{
    return QAccessible::isActive() && bridge().isConnected();
}

} // namespace

void tellVisible(QWidget *control, bool visible)
{
    if (!listening())
        return;
    const QString path = pathOf(control);
    if (path.isEmpty())
        return;
    // Visible becomes 1 in the event's first integer, hidden 0; the data is the control's own
    // reference.
    send(path, QStringLiteral("StateChanged"), QStringLiteral("visible"), visible ? 1 : 0,
         QVariant::fromValue(reference(bridge(), path)));
}

void tellDescription(QObject *control, const QString &text)
{
    if (!listening())
        return;
    const QString path = pathOf(control);
    if (path.isEmpty())
        return;
    // The new description travels as the event's data, with 0 as its integer.
    send(path, QStringLiteral("PropertyChange"), QStringLiteral("accessible-description"), 0, text);
}

} // namespace volmik
