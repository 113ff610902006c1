/*
 * Sends a screen-reader announcement where Qt has one (from 6.8); with older Qt the call does
 * nothing and its arguments go unused.
 */
#include "qtaccessibility.h"

namespace volmik
{

void announce(QObject *from, const QString &text, bool assertive)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(from, text);
    if (assertive)
        event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(from);
    Q_UNUSED(text);
    Q_UNUSED(assertive);
#endif
}

} // namespace volmik
