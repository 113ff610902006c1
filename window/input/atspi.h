#pragma once

class QObject;
class QString;
class QWidget;

namespace volmik
{

// What Qt's own bridge to the Linux accessibility bus leaves unsaid, said on the bridge's own
// connection so that screen readers take it from the application. Each call does nothing when
// no screen reader listens.

#ifdef VOLMIK_ATSPI
// Qt tells "showing" when a control appears or goes, never "visible": a screen reader that read
// the control while it was hidden keeps it as invisible. Tell both.
void tellVisible(QWidget *control, bool visible);

// Qt before 6.8 has no announcements, and its description changes carry no text. A description
// change with its text, sent from the control that has the focus, is what Orca speaks there.
void tellDescription(QObject *control, const QString &text);
#else
// Where there is no such bus, Qt's own events are all a screen reader gets.
inline void tellVisible(QWidget *, bool) {}
inline void tellDescription(QObject *, const QString &) {}
#endif

} // namespace volmik
