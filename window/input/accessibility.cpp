#include "accessibility.h"

#include "atspi.h"
#include "controls.h"
#include "game.h"
#include "gate.h"
#include "gauge.h"
#include "imagebox.h"
#include "numberline.h"
#include "spokenplace.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QtGlobal>

namespace volmik
{

namespace
{

// Qt passes a slider's value in words on to screen readers from 6.8 only; before, a screen
// reader reads its value as a bare number, so the slider offers none and says its place in its
// name.
constexpr bool valueReadInWords = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// The disc's verdict; that the pupil may validate is said only while "Valider" can act.
QString discWords(DiscColour verdict, bool mayValidate)
{
    if (verdict != DiscColour::lime)
        return QStringLiteral("Le point A n'est pas sur une graduation.");
    return mayValidate ? QStringLiteral("Le point A est sur une graduation : vous pouvez valider "
                                        "votre r\u00e9ponse.")
                       : QStringLiteral("Le point A est sur une graduation.");
}

// The game's window of a control, when it is in one.
const ReadableWindow *gameWindow(const QWidget *control)
{
    return ReadableWindow::of(control);
}

// The question on screen, while there is one.
const Question *questionOnScreen(const ReadableWindow &w)
{
    const Stage stage = w.game().stage();
    if (stage != Stage::answering && stage != Stage::correction)
        return nullptr;
    if (w.game().current() < 1 || w.game().current() > seriesLength)
        return nullptr;
    return &w.game().question();
}

// The fraction asked, as a teacher reads it: "7 quarts".
QString fractionWords(const ReadableWindow &w)
{
    return fractionInWords(w.controls().nume->text().toInt(), w.controls().deno->text().toInt());
}

bool validMayAct(const ReadableWindow &w)
{
    return w.controls().valid->isVisible() && mayAct(w.controls().valid);
}

QString verdictWords(const ReadableWindow &w)
{
    return discWords(w.controls().preciz->verdict(), validMayAct(w));
}

// Where a position stands on the line of the question on screen.
QString placeOnLine(const ReadableWindow &w, int position)
{
    const Question *q = questionOnScreen(w);
    const auto s = step(w.game().level());
    if (!q || !s)
        return QString::number(position);
    return placeInWords(position, q->graduation, *s);
}

// The same after "Point A" or "est": "\u00e0 3 cinqui\u00e8mes", "entre 3 et 4 cinqui\u00e8mes".
QString placeAfterVerb(const ReadableWindow &w, int position)
{
    const Question *q = questionOnScreen(w);
    const auto s = step(w.game().level());
    if (!q || !s)
        return QString::number(position);
    return placePhrase(position, q->graduation, *s);
}

QString scoreWords(int score)
{
    return QStringLiteral("Votre score : %1 sur 10").arg(score);
}

// The question and the line it is asked on, said with the praise of the answer before it.
QString questionWords(const ReadableWindow &w, int graduation)
{
    return QStringLiteral("Point A, \u00e0 placer sur %1, droite gradu\u00e9e en %2")
        .arg(fractionWords(w), partsName(graduation, 2));
}

// The slider's name during a question: the question itself and the line it is asked on. Both
// change from one question to the next, and a name is read afresh where a screen reader may
// keep a description it read a moment ago (Orca 48 does, for 2 s). Where the slider has no
// value in words, its name says first where point A stands.
QString sliderName(const ReadableWindow &w, int graduation)
{
    if (valueReadInWords)
        return questionWords(w, graduation);
    return QStringLiteral("Point A %1, \u00e0 placer sur %2, droite gradu\u00e9e en %3")
        .arg(placeAfterVerb(w, w.controls().potard->value()), fractionWords(w),
             partsName(graduation, 2));
}

// Read in place of the mouse's tool tip: the keys that move point A. "=" is "+" without Shift.
QString keyboardHint()
{
    return QStringLiteral("Touche \u00e9gal ou plus : graduation suivante. Touche moins : "
                          "graduation pr\u00e9c\u00e9dente. Fl\u00e8ches : petits pas. "
                          "Tab : Valider.");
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

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Orca reads a slider's value in words from its "valuetext" attribute, which Qt passes on from
// 6.8.
class ValueTextAttribute : public QAccessibleAttributesInterface
{
public:
    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom)
            return {};
        QHash<QString, QString> custom;
        custom.insert(QStringLiteral("valuetext"), valueText());
        return QVariant::fromValue(custom);
    }

protected:
    virtual QString valueText() const = 0;
    void *valueTextAttributes(QAccessible::InterfaceType t)
    {
        return t == QAccessible::AttributesInterface
                   ? static_cast<QAccessibleAttributesInterface *>(this)
                   : nullptr;
    }
};
#else
class ValueTextAttribute
{
protected:
    virtual QString valueText() const = 0;
    void *valueTextAttributes(QAccessible::InterfaceType) { return nullptr; }
};
#endif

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

QString sliderPosition(int position)
{
    return QStringLiteral("position %1 du curseur").arg(position);
}

} // namespace

ReadableWindow::ReadableWindow(QWidget *window, const WindowControls &controls, const Game &game,
                               QScrollArea *scroll)
    : QObject(window), controls_(controls), game_(game), scroll_(scroll)
{
}

ReadableWindow *ReadableWindow::of(const QWidget *control)
{
    return control->window()->findChild<ReadableWindow *>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget *ReadableWindow::canvas() const
{
    return scroll_->widget();
}

void installAccessibleKinds(const QMetaObject &window)
{
    windowClass = &window;
    QAccessible::installFactory(factory); // once: a factory installed again is ignored
}

void nameControls(ReadableWindow &w)
{
    w.scrollArea()->setAccessibleName(QStringLiteral("Jeu"));
    w.scrollArea()->horizontalScrollBar()->setAccessibleName(
        QStringLiteral("D\u00e9filement horizontal"));
    w.scrollArea()->verticalScrollBar()->setAccessibleName(
        QStringLiteral("D\u00e9filement vertical"));

    const std::pair<ImageBox *, int> lines[] = {
        {w.controls().dg1, 1}, {w.controls().dg2, 2}, {w.controls().dg3, 3}};
    for (const auto &[line, level] : lines) {
        line->setAccessibleName(QStringLiteral("Droite gradu\u00e9e"));
        line->setAccessibleDescription(
            QStringLiteral("Une graduation toutes les %1 positions du curseur.")
                .arg(step(level).value()));
    }
    ImageBox *bars[] = {w.controls().g01, w.controls().g02, w.controls().g03,
                        w.controls().g04, w.controls().g05, w.controls().g06};
    for (int n = 0; n < markCount; ++n)
        bars[n]->setAccessibleName(QStringLiteral("Rep\u00e8re %1").arg(n));
    w.controls().pt->setAccessibleName(QStringLiteral("Point A"));
    w.controls().pt2->setAccessibleName(QStringLiteral("Point de correction"));
    describeMarker(w, Marker::pt);

    w.controls().nume->setAccessibleName(QStringLiteral("Num\u00e9rateur"));
    w.controls().deno->setAccessibleName(QStringLiteral("D\u00e9nominateur"));
    w.controls().trait->setAccessibleName(QStringLiteral("Barre de fraction"));

    w.controls().preciz->setAccessibleName(QStringLiteral("Pr\u00e9cision"));
    w.controls().potard->setAccessibleName(QStringLiteral("Position du point A"));
    w.controls().jarre->setAccessibleDescription(QStringLiteral("Quotients bien plac\u00e9s"));
    w.controls().Label2->setAccessibleName(scoreWords(w.controls().jarre->value()));

    // A move that the line's end forbids is told, or the pupil would hear nothing at all.
    QObject::connect(w.controls().potard, &TrackBar::stopped, &w, [&w](bool atStart) {
        speaker().say(w.controls().potard, atStart ? QStringLiteral("D\u00e9but de la droite.")
                                                   : QStringLiteral("Fin de la droite."));
    });
}

Speaker &speaker()
{
    static Speaker *one = new Speaker(qApp);
    return *one;
}

void Speaker::say(QObject *from, const QString &text)
{
    Q_EMIT spoken(text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(from, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    // Orca speaks the description change of the control that has the focus.
    Q_UNUSED(from);
    if (QWidget *focus = QApplication::focusWidget())
        tellDescription(focus, text);
#endif
}

namespace
{

// What was last told of one window, so that the same is not said twice. It lives with the
// window, found by its name (it has no meta-object of its own to be found by).
class Told : public QObject
{
public:
    explicit Told(QObject *parent) : QObject(parent) { setObjectName(name()); }
    static QString name() { return QStringLiteral("volmik-told"); }
    int position = -1;
    DiscColour verdict = DiscColour::red;
    QString pendingPraise; // a right answer, said with the question that follows it
};

Told &told(ReadableWindow &w)
{
    if (QObject *state = w.findChild<QObject *>(Told::name(), Qt::FindDirectChildrenOnly))
        return *static_cast<Told *>(state);
    return *new Told(&w);
}

// Tells a screen reader that a control appears or goes as "visible" too, as Qt does not.
class VisibilityTeller : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            tellVisible(static_cast<QWidget *>(watched), event->type() == QEvent::Show);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void watchVisibility(ReadableWindow &w)
{
    auto *teller = new VisibilityTeller(&w);
    for (QObject *child : w.canvas()->children()) {
        if (child->isWidgetType())
            child->installEventFilter(teller);
    }
}

void describePoint(ReadableWindow &w)
{
    // Screen readers that keep what they read (Orca 48) read the text over the slider afresh in
    // their review of the window; not being focused, it is not read aloud when it changes.
    if (QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(w.controls().potard)) {
        if (QAccessibleInterface *place = slider->childCount() == 1 ? slider->child(0) : nullptr) {
            QAccessibleEvent renamed(place, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    const DiscColour verdict = w.controls().preciz->verdict();
    const int position = w.controls().potard->value();
    Told &last = told(w);
    const bool moved = position != last.position;
    const bool turned = verdict != last.verdict;
    last.position = position;
    last.verdict = verdict;
    if (turned) {
        QAccessibleEvent redescribed(w.controls().valid, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&redescribed);
    }
    // Only the pupil's own moves are told, where the pupil is: on the slider.
    if (!questionOnScreen(w) || !w.controls().potard->hasFocus() || (!moved && !turned))
        return;
    const QString disc = verdict == DiscColour::lime ? QStringLiteral("Disque vert.")
                                                     : QStringLiteral("Disque rouge.");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca reads the new value in words by itself; the disc is told when it turns.
    if (turned) {
        QAccessibleAnnouncementEvent event(w.controls().preciz, disc);
        QAccessible::updateAccessibility(&event);
    }
#else
    QString words = placeOnLine(w, position);
    if (turned)
        words += QStringLiteral(". ") + disc;
    tellDescription(w.controls().potard, words);
#endif
}

void tellScore(ReadableWindow &w, int score)
{
    // The label beside the gauge is where a pupil reviewing the window finds the score.
    w.controls().Label2->setAccessibleName(scoreWords(score));
    Told &last = told(w);
    if (score <= 0) {
        last.pendingPraise.clear();
        return;
    }
    last.pendingPraise = QStringLiteral("Bien plac\u00e9 ! %1.").arg(scoreWords(score));
}

void describeFraction(ReadableWindow &w, Caption changed)
{
    w.controls().nume->setAccessibleName(
        QStringLiteral("Num\u00e9rateur : %1").arg(w.controls().nume->text()));
    w.controls().deno->setAccessibleName(
        QStringLiteral("D\u00e9nominateur : %1").arg(w.controls().deno->text()));
    // Read after the instruction, which ends with "soit :".
    w.controls().consigne->setAccessibleDescription(fractionWords(w));
    // The slider is named after the question and its line: a screen reader that keeps what it
    // read must hear that the name changed.
    const Question *q = questionOnScreen(w);
    if (q) {
        QAccessibleEvent renamed(w.controls().potard, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    // The numerator is written last: the question is then whole. After a right answer the
    // keyboard stays on "Valider", so the next question is told with the praise.
    Told &last = told(w);
    if (changed == Caption::nume && !last.pendingPraise.isEmpty() && q) {
        speaker().say(w.controls().valid, last.pendingPraise + QLatin1Char(' ') +
                                              questionWords(w, q->graduation) + QLatin1Char('.'));
        last.pendingPraise.clear();
    }
}

void describeMark(ImageBox &bar, int number)
{
    bar.setAccessibleDescription(
        QStringLiteral("Le nombre %1 : %2.").arg(number).arg(sliderPosition(bar.x() - markOrigin)));
}

void describeMarker(ReadableWindow &w, Marker marker)
{
    if (marker == Marker::pt) {
        w.controls().pt->setAccessibleDescription(
            QStringLiteral("Le point plac\u00e9 : %1.")
                .arg(sliderPosition(w.controls().pt->x() - markerOffset)));
    } else {
        const int answer = w.controls().pt2->x() - markerOffset;
        w.controls().pt2->setAccessibleDescription(
            QStringLiteral("La bonne r\u00e9ponse : %1.").arg(sliderPosition(answer)));
        // "OK" takes the focus while the correction is on screen: it says where the answer was.
        w.controls().ok->setAccessibleDescription(
            QStringLiteral("Le point rouge montre la bonne place de %1 : %2. Le point A est "
                           "%3. %4.")
                .arg(fractionWords(w), placeOnLine(w, answer),
                     placeAfterVerb(w, w.controls().potard->value()),
                     scoreWords(w.game().score())));
    }
}

} // namespace volmik
