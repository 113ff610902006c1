#include "accessiblekinds.h"

#include "controls.h"
#include "gate.h"
#include "gauge.h"
#include "imagebox.h"
#include "qtaccessibility.h"
#include "readablewindow.h"
#include "windowwords.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QProgressBar>

namespace volmik
{

namespace
{

// The game's window of a control, when it is in one.
const ReadableWindow *gameWindow(const QWidget *control)
{
    return ReadableWindow::of(control);
}

// The disc is green exactly when point A stands on a graduation; its words say the same.
class DiscAccessible : public QAccessibleWidget
{
public:
    explicit DiscAccessible(Disc *disc) : QAccessibleWidget(disc, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description)
            return QAccessibleWidget::text(t);
        const ReadableWindow *w = gameWindow(widget());
        return w ? verdictWords(*w)
                 : discWords(static_cast<const Disc *>(widget())->verdict(), false);
    }
};

// A control that may not act now says so as Qt says it of a disabled one; a hidden one is
// already invisible in Qt's own state.
QAccessible::State gated(QAccessible::State s, const QWidget *control)
{
    if (!mayAct(control))
        s.disabled = true;
    return s;
}

// One of the game's buttons, read by its text unless it was given a name.
class GameButtonAccessible : public QAccessibleWidget
{
public:
    GameButtonAccessible(QAbstractButton *button, QAccessible::Role role)
        : QAccessibleWidget(button, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

protected:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// A push button as Qt presents one, pressed only when the button may act.
class ButtonAccessible : public GameButtonAccessible
{
public:
    explicit ButtonAccessible(Button *button) : GameButtonAccessible(button, QAccessible::Button) {}

    // "Valider" tells the disc's verdict, read from the disc when asked: a copy kept in the
    // button could be read before it is brought up to date.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && button()->accessibleDescription().isEmpty()) {
            const ReadableWindow *w = gameWindow(button());
            if (w && w->controls().valid == button())
                return verdictWords(*w);
        }
        return GameButtonAccessible::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        return gated(s, button());
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction()) {
            // Pressed later, as Qt does, so that a screen reader is not held by a message box.
            if (mayAct(button()))
                button()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// A screen reader reviewing the window line by line reads on a slider its value as a
// percentage (Orca 48), or nothing where it has none (Orca 43), but reads its children: it has
// one, over the whole slider, that says where point A stands.
class PlaceAccessible : public QAccessibleInterface
{
public:
    explicit PlaceAccessible(TrackBar *slider) : slider_(slider) {}

    bool isValid() const override { return slider_; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return slider_ ? slider_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return slider_ ? QAccessible::queryAccessibleInterface(slider_.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const ReadableWindow *w = slider_ ? gameWindow(slider_) : nullptr;
        if (t != QAccessible::Name || !w || !questionOnScreen(*w))
            return {};
        return QStringLiteral("Point A %1").arg(placeAfterVerb(*w, slider_->value()));
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!slider_)
            return {};
        return QRect(slider_->mapToGlobal(QPoint(0, 0)), slider_->size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !slider_ || !slider_->isVisible();
        return s;
    }

private:
    QPointer<TrackBar> slider_;
};

// The slider of point A: its position can be read and, while it may act, set. During a
// question it is named after the fraction to place, so that reaching it says the question, and
// it tells its position in the line's own terms.
class TrackBarAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public ValueTextAttribute
{
public:
    explicit TrackBarAccessible(TrackBar *slider) : QAccessibleWidget(slider, QAccessible::Slider)
    {
        // The cache owns the child; it goes with the slider.
        placeId_ = QAccessible::registerAccessibleInterface(new PlaceAccessible(slider));
        QObject::connect(slider, &QObject::destroyed,
                         [id = placeId_] { QAccessible::deleteAccessibleInterface(id); });
    }

    int childCount() const override { return placeId_ ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return placeId_ && index == 0 ? QAccessible::accessibleInterface(placeId_) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return placeId_ && child == QAccessible::accessibleInterface(placeId_) ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface && valueReadInWords)
            return static_cast<QAccessibleValueInterface *>(this);
        if (void *attributes = valueTextAttributes(t))
            return attributes;
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        const ReadableWindow *w = gameWindow(slider());
        if (!w)
            return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Value:
            return placeOnLine(*w, slider()->value());
        case QAccessible::Name:
            if (const Question *q = questionOnScreen(*w))
                return sliderName(*w, q->graduation);
            break;
        case QAccessible::Description:
            if (questionOnScreen(*w))
                return keyboardHint();
            break;
        default:
            break;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        return gated(QAccessibleWidget::state(), slider());
    }

    // Assistive technologies move point A as the graduation keys do, wherever the slider offers
    // no value to set.
    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == increaseAction() || name == decreaseAction()) {
            if (mayAct(slider()))
                slider()->stepGraduation(name == increaseAction());
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (mayAct(slider()))
            slider()->setValue(value.toInt());
    }
    // The value is there for its words: with a range beside it, a screen reader would read it
    // as a percentage of the range as well (Orca 48), which says nothing of the line.
    QVariant maximumValue() const override { return currentValue(); }
    QVariant minimumValue() const override { return currentValue(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QString valueText() const override { return text(QAccessible::Value); }
    TrackBar *slider() const { return static_cast<TrackBar *>(widget()); }

    QAccessible::Id placeId_ = 0;
};

// A level button stands alone so that the game can uncheck it, which Qt would read as a check
// box; a pupil hears it as what it looks like, one choice among three.
class LevelButtonAccessible : public GameButtonAccessible
{
public:
    explicit LevelButtonAccessible(LevelButton *button)
        : GameButtonAccessible(button, QAccessible::RadioButton)
    {
    }

    // The first level button, which has the focus at start, reads the welcome text while it is
    // on screen.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && button()->accessibleDescription().isEmpty()) {
            const ReadableWindow *w = gameWindow(button());
            if (w && w->controls().level1 == button() && w->controls().welcome->isVisible())
                return w->controls().welcome->text();
        }
        return GameButtonAccessible::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return gated(s, button());
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() || name == toggleAction()) {
            if (!button()->isChecked() && mayAct(button()))
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// The score gauge says the score as the game says it, out of 10. It offers no value: screen
// readers read a progress bar's value as a percentage, and tell each of its changes so.
class GaugeAccessible : public QAccessibleWidget
{
public:
    explicit GaugeAccessible(QWidget *gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *gauge = static_cast<const QProgressBar *>(widget());
        if (t == QAccessible::Name)
            return scoreWords(gauge->value());
        if (t == QAccessible::Value)
            return QString::number(gauge->value());
        return QAccessibleWidget::text(t);
    }
};

// The class of the game's window, given when the factory is installed.
const QMetaObject *windowClass = nullptr;

// Whether the class Qt asks about, at one level of an object's class hierarchy, is `T`.
template<class T> bool is(const QString &className)
{
    return className == QLatin1String(T::staticMetaObject.className());
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Plain widgets would be read as empty panes: the window is a window, the pictures and the
    // disc are images.
    if (windowClass && className == QLatin1String(windowClass->className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (is<ImageBox>(className))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (is<Disc>(className))
        return new DiscAccessible(static_cast<Disc *>(object));
    if (is<LevelButton>(className))
        return new LevelButtonAccessible(static_cast<LevelButton *>(object));
    if (is<Button>(className))
        return new ButtonAccessible(static_cast<Button *>(object));
    if (is<TrackBar>(className))
        return new TrackBarAccessible(static_cast<TrackBar *>(object));
    if (is<Gauge>(className))
        return new GaugeAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installAccessibleKinds(const QMetaObject &window)
{
    windowClass = &window;
    QAccessible::installFactory(factory); // once: a factory installed again is ignored
}

} // namespace volmik
