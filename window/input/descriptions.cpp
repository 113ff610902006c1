#include "descriptions.h"

#include "atspi.h"
#include "controls.h"
#include "game.h"
#include "imagebox.h"
#include "numberline.h"
#include "qtaccessibility.h"
#include "readablewindow.h"
#include "speaker.h"
#include "windowwords.h"

#include <QAccessible>
#include <QEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

namespace volmik
{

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

// After the disc took its verdict, which it does after each move of point A.
void describePoint(ReadableWindow &w)
{
    const WindowControls &c = w.controls();
    // Screen readers that keep what they read (Orca 48) read the text over the slider afresh in
    // their review of the window; not being focused, it is not read aloud when it changes.
    if (QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(c.potard)) {
        if (QAccessibleInterface *place = slider->childCount() == 1 ? slider->child(0) : nullptr) {
            QAccessibleEvent renamed(place, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    const DiscColour verdict = c.preciz->verdict();
    const int position = c.potard->value();
    Told &last = told(w);
    const bool moved = position != last.position;
    const bool turned = verdict != last.verdict;
    last.position = position;
    last.verdict = verdict;
    if (turned) {
        QAccessibleEvent redescribed(c.valid, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&redescribed);
    }
    // Only the pupil's own moves are told, where the pupil is: on the slider.
    if (!questionOnScreen(w) || !c.potard->hasFocus() || (!moved && !turned))
        return;
    const QString disc = verdict == DiscColour::lime ? QStringLiteral("Disque vert.")
                                                     : QStringLiteral("Disque rouge.");
    if (announcementsHeard) {
        // Orca reads the new value in words by itself; the disc is told when it turns.
        if (turned)
            announce(c.preciz, disc, false);
        return;
    }
    QString words = placeOnLine(w, position);
    if (turned)
        words += QStringLiteral(". ") + disc;
    tellDescription(c.potard, words);
}

// After the numerator or the denominator was written.
void describeFraction(ReadableWindow &w, Caption changed)
{
    const WindowControls &c = w.controls();
    c.nume->setAccessibleName(QStringLiteral("Num\u00e9rateur : %1").arg(c.nume->text()));
    c.deno->setAccessibleName(QStringLiteral("D\u00e9nominateur : %1").arg(c.deno->text()));
    // Read after the instruction, which ends with "soit :".
    c.consigne->setAccessibleDescription(fractionWords(w));
    // The slider is named after the question and its line: a screen reader that keeps what it
    // read must hear that the name changed.
    const Question *q = questionOnScreen(w);
    if (q) {
        QAccessibleEvent renamed(c.potard, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    // The numerator is written last: the question is then whole. After a right answer the
    // keyboard stays on "Valider", so the next question is told with the praise.
    Told &last = told(w);
    if (changed == Caption::nume && !last.pendingPraise.isEmpty() && q) {
        speaker().say(c.valid, last.pendingPraise + QLatin1Char(' ') +
                                   questionWords(w, q->graduation) + QLatin1Char('.'));
        last.pendingPraise.clear();
    }
}

// After the gauge took a new score.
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

// After the bar of graduation `number` moved.
void describeMark(ImageBox &bar, int number)
{
    bar.setAccessibleDescription(
        QStringLiteral("Le nombre %1 : %2.").arg(number).arg(sliderPosition(bar.x() - markOrigin)));
}

// After point A or the correction's point moved.
void describeMarker(ReadableWindow &w, Marker marker)
{
    const WindowControls &c = w.controls();
    if (marker == Marker::pt) {
        c.pt->setAccessibleDescription(QStringLiteral("Le point plac\u00e9 : %1.")
                                           .arg(sliderPosition(c.pt->x() - markerOffset)));
    } else {
        const int answer = c.pt2->x() - markerOffset;
        c.pt2->setAccessibleDescription(
            QStringLiteral("La bonne r\u00e9ponse : %1.").arg(sliderPosition(answer)));
        // "OK" takes the focus while the correction is on screen: it says where the answer was.
        c.ok->setAccessibleDescription(
            QStringLiteral("Le point rouge montre la bonne place de %1 : %2. Le point A est "
                           "%3. %4.")
                .arg(fractionWords(w), placeOnLine(w, answer), placeAfterVerb(w, c.potard->value()),
                     scoreWords(w.game().score())));
    }
}

} // namespace

void nameControls(ReadableWindow &w)
{
    const WindowControls &c = w.controls();
    w.scrollArea()->setAccessibleName(QStringLiteral("Jeu"));
    w.scrollArea()->horizontalScrollBar()->setAccessibleName(
        QStringLiteral("D\u00e9filement horizontal"));
    w.scrollArea()->verticalScrollBar()->setAccessibleName(
        QStringLiteral("D\u00e9filement vertical"));

    const std::pair<ImageBox *, int> lines[] = {{c.dg1, 1}, {c.dg2, 2}, {c.dg3, 3}};
    for (const auto &[line, level] : lines) {
        line->setAccessibleName(QStringLiteral("Droite gradu\u00e9e"));
        line->setAccessibleDescription(
            QStringLiteral("Une graduation toutes les %1 positions du curseur.")
                .arg(step(level).value()));
    }
    ImageBox *bars[] = {c.g01, c.g02, c.g03, c.g04, c.g05, c.g06};
    for (int n = 0; n < markCount; ++n) {
        bars[n]->setAccessibleName(QStringLiteral("Rep\u00e8re %1").arg(n));
        ImageBox *bar = bars[n];
        QObject::connect(bar, &ImageBox::movedAlong, &w, [bar, n] { describeMark(*bar, n); });
    }
    c.pt->setAccessibleName(QStringLiteral("Point A"));
    c.pt2->setAccessibleName(QStringLiteral("Point de correction"));
    describeMarker(w, Marker::pt);

    c.nume->setAccessibleName(QStringLiteral("Num\u00e9rateur"));
    c.deno->setAccessibleName(QStringLiteral("D\u00e9nominateur"));
    c.trait->setAccessibleName(QStringLiteral("Barre de fraction"));

    c.preciz->setAccessibleName(QStringLiteral("Pr\u00e9cision"));
    c.potard->setAccessibleName(QStringLiteral("Position du point A"));
    c.jarre->setAccessibleDescription(QStringLiteral("Quotients bien plac\u00e9s"));
    c.Label2->setAccessibleName(scoreWords(c.jarre->value()));

    // A move that the line's end forbids is told, or the pupil would hear nothing at all.
    QObject::connect(c.potard, &TrackBar::stopped, &w, [&w](bool atStart) {
        speaker().say(w.controls().potard, atStart ? QStringLiteral("D\u00e9but de la droite.")
                                                   : QStringLiteral("Fin de la droite."));
    });
    // The graduations, the points, the score, the question and point A's place are read from the
    // controls as the game sets them.
    QObject::connect(c.pt, &ImageBox::movedAlong, &w, [&w] { describeMarker(w, Marker::pt); });
    QObject::connect(c.pt2, &ImageBox::movedAlong, &w, [&w] { describeMarker(w, Marker::pt2); });
    QObject::connect(c.jarre, &QProgressBar::valueChanged, &w,
                     [&w](int score) { tellScore(w, score); });
    QObject::connect(c.deno, &Label::captionSet, &w, [&w] { describeFraction(w, Caption::deno); });
    QObject::connect(c.nume, &Label::captionSet, &w, [&w] { describeFraction(w, Caption::nume); });
    QObject::connect(c.preciz, &Disc::judged, &w, [&w] { describePoint(w); });
}

void watchVisibility(ReadableWindow &w)
{
    auto *teller = new VisibilityTeller(&w);
    for (QObject *child : w.canvas()->children()) {
        if (child->isWidgetType())
            child->installEventFilter(teller);
    }
}

} // namespace volmik
