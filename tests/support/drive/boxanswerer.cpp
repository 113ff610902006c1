#include "boxanswerer.h"

#include "fingers.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace volmik
{

BoxAnswerer::BoxAnswerer(QList<Close> ways, QPointingDevice *touchScreen)
    : ways_(std::move(ways)), touchScreen_(touchScreen)
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

void BoxAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    auto *box = qobject_cast<QDialog *>(modal);
    if (QApplication::activeWindow() != modal && ++waited_ < 500)
        return;
    waited_ = 0;
    SeenBox s;
    s.title = modal->windowTitle();
    for (QLabel *label : modal->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        if (!label->text().isEmpty())
            s.texts << label->text();
        if (!label->pixmap().isNull())
            ++s.pictures;
    }
    for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            s.buttons << button->text();
    }
    QWidget *focus = QApplication::focusWidget();
    s.focusInside = focus && modal->isAncestorOf(focus);
    seen << s;
    const auto buttons = modal->findChildren<QAbstractButton *>();
    std::optional<Close> way = always_;
    if (!ways_.isEmpty())
        way = ways_.takeFirst();
    if (way == Close::tap && !touchScreen_)
        way.reset(); // no finger to tap with
    if (!way || !s.focusInside || buttons.size() != 1) {
        if (box)
            box->reject();
        else
            modal->close();
        return;
    }
    QAbstractButton *button = buttons.first();
    switch (*way) {
    case Close::enter:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case Close::escape:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    case Close::click:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Close::tap: {
        Fingers finger(modal->windowHandle(), touchScreen_);
        finger.down(0, button->mapTo(modal, button->rect().center())).commit();
        finger.up(0).commit();
        break;
    }
    case Close::assistivePress:
        if (QAccessibleInterface *press = QAccessible::queryAccessibleInterface(button);
            press && press->actionInterface())
            press->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        break;
    }
}

} // namespace volmik
