#include "accessibility.h"

#include "controls.h"
#include "gate.h"
#include "imagebox.h"
#include "jeu.h"
#include "numberline.h"

#include <QAccessibleWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

namespace volmik
{

namespace
{

// The disc is green exactly when point A stands on a graduation; its words say the same.
class DiscAccessible : public QAccessibleWidget
{
public:
    explicit DiscAccessible(Disc *disc) : QAccessibleWidget(disc, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description)
            return QAccessibleWidget::text(t);
        const bool onGraduation =
            static_cast<const Disc *>(widget())->verdict() == DiscColour::lime;
        return onGraduation
                   ? QStringLiteral("Le point A est sur une graduation : vous pouvez valider "
                                    "votre r\u00e9ponse.")
                   : QStringLiteral("Le point A n'est pas sur une graduation.");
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

// The slider of point A: its position can be read and, while it may act, set.
class TrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TrackBarAccessible(TrackBar *slider) : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(slider()->value());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        return gated(QAccessibleWidget::state(), slider());
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (mayAct(slider()))
            slider()->setValue(value.toInt());
    }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    TrackBar *slider() const { return static_cast<TrackBar *>(widget()); }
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

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Plain widgets would be read as empty panes: the window is a window, the pictures and the
    // disc are images.
    if (className == QLatin1String("volmik::Tfm"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String("volmik::ImageBox"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (className == QLatin1String("volmik::Disc"))
        return new DiscAccessible(static_cast<Disc *>(object));
    if (className == QLatin1String("volmik::LevelButton"))
        return new LevelButtonAccessible(static_cast<LevelButton *>(object));
    if (className == QLatin1String("volmik::Button"))
        return new ButtonAccessible(static_cast<Button *>(object));
    if (className == QLatin1String("volmik::TrackBar"))
        return new TrackBarAccessible(static_cast<TrackBar *>(object));
    return nullptr;
}

QString sliderPosition(int position)
{
    return QStringLiteral("position %1 du curseur").arg(position);
}

} // namespace

void installAccessibleKinds()
{
    QAccessible::installFactory(factory); // once: a factory installed again is ignored
}

void nameControls(Tfm &w)
{
    w.scrollArea()->setAccessibleName(QStringLiteral("Jeu"));
    w.scrollArea()->horizontalScrollBar()->setAccessibleName(
        QStringLiteral("D\u00e9filement horizontal"));
    w.scrollArea()->verticalScrollBar()->setAccessibleName(
        QStringLiteral("D\u00e9filement vertical"));

    const std::pair<ImageBox *, int> lines[] = {{w.dg1, 1}, {w.dg2, 2}, {w.dg3, 3}};
    for (const auto &[line, level] : lines) {
        line->setAccessibleName(QStringLiteral("Droite gradu\u00e9e"));
        line->setAccessibleDescription(
            QStringLiteral("Une graduation toutes les %1 positions du curseur.")
                .arg(step(level).value()));
    }
    ImageBox *bars[] = {w.g01, w.g02, w.g03, w.g04, w.g05, w.g06};
    for (int n = 0; n < markCount; ++n)
        bars[n]->setAccessibleName(QStringLiteral("Rep\u00e8re %1").arg(n));
    w.pt->setAccessibleName(QStringLiteral("Point A"));
    w.pt2->setAccessibleName(QStringLiteral("Point de correction"));
    describeMarker(w, Marker::pt);

    w.nume->setAccessibleName(QStringLiteral("Num\u00e9rateur"));
    w.deno->setAccessibleName(QStringLiteral("D\u00e9nominateur"));
    w.trait->setAccessibleName(QStringLiteral("Barre de fraction"));

    w.preciz->setAccessibleName(QStringLiteral("Pr\u00e9cision"));
    w.potard->setAccessibleName(QStringLiteral("Position du point A"));
    w.jarre->setAccessibleName(QStringLiteral("Votre score"));
    w.jarre->setAccessibleDescription(QStringLiteral("Quotients bien plac\u00e9s, sur 10"));
}

void describeFraction(Tfm &w)
{
    w.nume->setAccessibleName(QStringLiteral("Num\u00e9rateur : %1").arg(w.nume->text()));
    w.deno->setAccessibleName(QStringLiteral("D\u00e9nominateur : %1").arg(w.deno->text()));
    // Read after the instruction, which ends with "soit :".
    w.consigne->setAccessibleDescription(
        QStringLiteral("%1 sur %2").arg(w.nume->text(), w.deno->text()));
}

void describeMark(ImageBox &bar, int number)
{
    bar.setAccessibleDescription(
        QStringLiteral("Le nombre %1 : %2.").arg(number).arg(sliderPosition(bar.x() - markOrigin)));
}

void describeMarker(Tfm &w, Marker marker)
{
    if (marker == Marker::pt) {
        w.pt->setAccessibleDescription(QStringLiteral("Le point plac\u00e9 : %1.")
                                           .arg(sliderPosition(w.pt->x() - markerOffset)));
    } else {
        w.pt2->setAccessibleDescription(QStringLiteral("La bonne r\u00e9ponse : %1.")
                                            .arg(sliderPosition(w.pt2->x() - markerOffset)));
    }
}

} // namespace volmik
