/*
 * Decides whether a control may act now and drops input for one that may not. Acting objects raise
 * and lower a count of actions under way that all callers share, and mayAct refuses while that
 * count is above zero. Gate watches the canvas itself only to install itself on each widget child
 * added later, and filters those children's input events through mayAct.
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
    // With no modal widget nothing blocks; a control inside the modal's own window is not blocked
    // by it.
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

Gate::Gate(QWidget *canvas) : QObject(canvas), canvas_(canvas)
{
    canvas_->installEventFilter(this);
    for (QObject *child : canvas_->children()) {
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
}

bool Gate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == canvas_) {
        if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        }
        return false;
    }
    // Returning true swallows the event; events that are not input, such as paint or show, are
    // never dropped here.
    return isInput(event) && !mayAct(static_cast<QWidget *>(watched));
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
