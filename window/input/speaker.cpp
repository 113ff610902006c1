#include "speaker.h"

#include "atspi.h"
#include "qtaccessibility.h"

#include <QApplication>
#include <QWidget>

namespace volmik
{

Speaker &speaker()
{
    static Speaker *one = new Speaker(qApp);
    return *one;
}

void Speaker::say(QObject *from, const QString &text)
{
    Q_EMIT spoken(text);
    if (announcementsHeard) {
        announce(from, text, true);
        return;
    }
    // Orca speaks the description change of the control that has the focus.
    if (QWidget *focus = QApplication::focusWidget())
        tellDescription(focus, text);
}

} // namespace volmik
