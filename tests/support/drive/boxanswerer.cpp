/*
 * Answers modal boxes from a 10 ms timer that keeps firing inside their modal loops. Each tick
 * takes the next way: the head of ways_, or else always_. An assistive press goes through
 * pollAssistive(), which finds a dialog among the top-level accessible windows and presses its OK.
 * Any other way waits for the visible modal widget to be active, records its title, labels and
 * buttons in seen, runs the step, then sends the key, click or tap. With no way left, the focus
 * outside the box, or other than one button, it rejects or closes the box instead.
 */
#include "boxanswerer.h"

#include "assistive.h"
#include "fingers.h"
#include "messagebox.h"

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

QWidget *boxUp()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

bool hasTheKeyboard(const QWidget *box)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && box->isAncestorOf(focus);
}

BoxAnswerer::BoxAnswerer(QList<Close> ways, QPointingDevice *touchScreen)
    : ways_(std::move(ways)), touchScreen_(touchScreen)
{
    // At this interval, the 500 ticks that poll() waits for activation or focus make five seconds.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

QStringList BoxAnswerer::texts() const
{
    QStringList out;
    for (const SeenBox &box : seen)
        out << box.texts;
    return out;
}

QStringList BoxAnswerer::titles() const
{
    QStringList out;
    for (const SeenBox &box : seen)
        out << box.title;
    return out;
}

void BoxAnswerer::pollAssistive()
{
    QAccessibleInterface *box =
        topLevel([](QAccessibleInterface *w) { return w->role() == QAccessible::Dialog; });
    if (!box) {
        // With no dialog up the remembered box is forgotten, so the next one is answered.
        answered_ = 0;
        return;
    }
    const QAccessible::Id id = QAccessible::uniqueId(box);
    if (id == answered_)
        return; // OK already pressed; the box is closing
    QAccessibleInterface *text = nullptr;
    QAccessibleInterface *ok = nullptr;
    // The last static text and the last OK button among the leaves are the ones taken.
    for (QAccessibleInterface *leaf : shownLeaves(box)) {
        if (leaf->role() == QAccessible::StaticText)
            text = leaf;
        else if (leaf->role() == QAccessible::Button &&
                 leaf->text(QAccessible::Name) == QLatin1String("OK"))
            ok = leaf;
    }
    // A box not yet fully listed is tried again on the next tick, and no way is used.
    if (!text || !ok)
        return;
    SeenBox s;
    s.title = box->text(QAccessible::Name);
    s.texts << text->text(QAccessible::Name);
    s.buttons << ok->text(QAccessible::Name);
    s.answeredWith = Close::assistivePress;
    seen << s;
    answered_ = id;
    if (!ways_.isEmpty())
        ways_.takeFirst();
    // Called from its timer, it has no caller to hand a failure to.
    reportToRunningTest(act(ok, QAccessibleActionInterface::pressAction()));
}

void BoxAnswerer::poll()
{
    // A step that spins its own event loop lets this timer fire again; those ticks do nothing.
    if (stepping_)
        return;
    if ((!ways_.isEmpty() ? ways_.first() : always_) == Close::assistivePress)
        return pollAssistive();
    QWidget *modal = boxUp();
    if (!modal)
        return;
    auto *box = qobject_cast<QDialog *>(modal);
    // waited_ counts ticks across every early return below and is reset only once a box is
    // recorded.
    const bool waitedEnough = ++waited_ >= 500;
    if (QApplication::activeWindow() != modal && !waitedEnough)
        return;
    if (step_ && !hasTheKeyboard(modal) && !waitedEnough)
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
    s.focusInside = hasTheKeyboard(modal);
    seen << s;
    if (auto *messageBox = qobject_cast<MessageBox *>(modal); messageBox && step_) {
        stepping_ = true;
        step_(*messageBox);
        stepping_ = false;
        // A box that the step closed uses up no way.
        if (!modal->isVisible())
            return;
    }
    QWidget *focus = QApplication::focusWidget();
    const auto buttons = modal->findChildren<QAbstractButton *>();
    std::optional<Close> way = always_;
    if (!ways_.isEmpty())
        way = ways_.takeFirst();
    if (way == Close::tap && !touchScreen_)
        way.reset(); // no finger to tap with
    // Closing without a way leaves answeredWith empty, the mark of a box the answerer closed
    // itself.
    if (!way || !s.focusInside || buttons.size() != 1) {
        if (box)
            box->reject();
        else
            modal->close();
        return;
    }
    QAbstractButton *button = buttons.first();
    seen.last().answeredWith = way;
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
        // The tap lands on the button's centre in the box's own coordinates, as the box is a
        // window of its own.
        finger.down(0, button->mapTo(modal, button->rect().center())).commit();
        finger.up(0).commit();
        break;
    }
    case Close::assistivePress:
        break; // pollAssistive() answers those
    }
}

} // namespace volmik
