#include "touch.h"

#include "controls.h"
#include "gate.h"
#include "imagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QTouchEvent>
#include <QWindow>

namespace volmik
{

Touch::Touch(QWidget *window, QScrollArea *scroll, TrackBar *slider, QWidget *point)
    : QObject(window), window_(window), scroll_(scroll), slider_(slider), point_(point)
{
}

QRect Touch::band() const
{
    const QRect around = slider_->geometry().adjusted(-reach, -reach, reach, reach);
    return around | point_->geometry();
}

bool Touch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        break;
    case QEvent::MouseMove:
        // Qt may move the mouse it made of a cancelled tap before releasing it, which would
        // press the button again.
        return isLetGo(watched);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        letGo_.removeAll(watched);
        return false;
    default:
        return false;
    }
    if (!watched->isWindowType())
        return false;
    auto &touch = static_cast<QTouchEvent &>(*event);
    if (watched == window_->windowHandle() && onGameWindow(touch)) {
        touch.accept();
        return true;
    }
    // Qt releases the mouse it made of a cancelled tap where the finger was: a click.
    if (event->type() == QEvent::TouchCancel)
        releaseButtons();
    return false;
}

// Whether the event belongs to a touch sequence that began on the band.
bool Touch::onGameWindow(QTouchEvent &event)
{
    switch (event.type()) {
    case QEvent::TouchBegin: {
        letGo(true); // a sequence whose end never came
        const QEventPoint &first = event.points().constFirst();
        owned_ = inBand(first);
        // Two fingers at once on the band hold nothing.
        if (owned_ && event.points().size() == 1 && canDrag())
            take(first);
        return owned_;
    }
    case QEvent::TouchUpdate:
        if (owned_)
            follow(event);
        return owned_;
    case QEvent::TouchEnd:
        if (!owned_)
            return false;
        follow(event);
        letGo(true);
        owned_ = false;
        return true;
    case QEvent::TouchCancel:
        if (!owned_)
            return false;
        // The point stays where the pupil last saw it, and the drag ends as a lifted one does.
        letGo(true);
        owned_ = false;
        return true;
    default:
        return false;
    }
}

bool Touch::inBand(const QEventPoint &point) const
{
    if (!slider_->isVisible())
        return false;
    const QPoint at = point.position().toPoint();
    // Not through a scroll bar that lies over the canvas.
    const QWidget *viewport = scroll_->viewport();
    if (!viewport->rect().contains(viewport->mapFrom(window_, at)))
        return false;
    return band().contains(scroll_->widget()->mapFrom(window_, at));
}

bool Touch::canDrag() const
{
    return mayAct(slider_) && !slider_->isSliderDown();
}

void Touch::take(const QEventPoint &point)
{
    finger_ = point.id();
    fromX_ = point.position().x();
    fromValue_ = slider_->value();
    slider_->setFocus(Qt::MouseFocusReason);
    slider_->setSliderDown(true);
}

void Touch::follow(const QTouchEvent &event)
{
    if (finger_ < 0)
        return;
    TrackBar *slider = slider_;
    // A slider hidden, switched off or blocked under the finger is let go without a word.
    if (!mayAct(slider)) {
        finger_ = -1;
        slider->setSliderDown(false);
        return;
    }
    for (const QEventPoint &point : event.points()) {
        if (point.id() != finger_)
            continue;
        const int moved = qRound(point.position().x() - fromX_);
        slider->setSliderPosition(qBound(slider->minimum(), fromValue_ + moved, slider->maximum()));
        if (point.state() == QEventPoint::Released)
            letGo(true);
        return;
    }
}

void Touch::letGo(bool report)
{
    if (finger_ < 0)
        return;
    finger_ = -1;
    // While a message box is up the window takes no input, nor its last report.
    if (report && mayAct(slider_))
        slider_->endDrag();
    else
        slider_->setSliderDown(false);
}

void Touch::releaseButtons()
{
    // A button let go of before its release does not click, as when the mouse slides off it.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
            if (button->isDown()) {
                button->setDown(false);
                letGo_.append(button);
            }
        }
    }
}

bool Touch::isLetGo(const QObject *o) const
{
    return !letGo_.isEmpty() && letGo_.contains(o);
}

} // namespace volmik
