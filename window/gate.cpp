/*
 * Decides whether a control may act now: a shared count, raised by each Acting object for its
 * lifetime, blocks every control while any action runs, and the control must also be non-null,
 * visible, enabled and not outside an active modal window. isInput picks out the mouse, key,
 * shortcut, wheel, touch, tablet and context-menu events.
 */
#include "gate.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace volmik
{

namespace
{

int actionsUnderWay = 0;

bool isBlockedByModal(const QWidget *control)
{
    const QWidget *modal = QApplication::activeModalWidget();
    // With no modal widget up, or with the control inside the modal window itself, nothing blocks
    // it.
    return modal && modal != control->window();
}

} // namespace

bool mayAct(const QWidget *control)
{
    return control && actionsUnderWay == 0 && control->isVisible() && control->isEnabled() &&
           !isBlockedByModal(control);
}

Acting::Acting()
{
    ++actionsUnderWay;
}

Acting::~Acting()
{
    --actionsUnderWay;
}

bool isInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace volmik
