/*
 * Runs each window operation on two windows, the real one and a fake, and finds where they part.
 * Each public operation forwards through both with a label that names the call and its arguments.
 * differences compares the two windows on visibility, positions, captions, disc, gauge, checked
 * levels, messages and the screen each one is classified as. compare keeps only the first
 * operation after which a difference showed.
 */
#include "twin.h"

#include "controls.h"
#include "imagebox.h"
#include "reading.h"
#include "screens.h"

#include <QProgressBar>

#include <memory>

namespace volmik
{

namespace
{

QString nameOf(Screen screen)
{
    // toString hands over a heap string, and the unique_ptr frees it with delete[] once it has
    // been copied.
    const std::unique_ptr<char[]> name(toString(screen));
    return QString::fromLatin1(name.get());
}

} // namespace

Twin::Twin() = default;

void Twin::showMark(int k, int left, bool shown)
{
    both(&WindowOps::showMark, QStringLiteral("showMark(%1, %2, %3)").arg(k).arg(left).arg(shown),
         k, left, shown);
}

void Twin::showLevelChoice(bool shown)
{
    both(&WindowOps::showLevelChoice, QStringLiteral("showLevelChoice(%1)").arg(shown), shown);
}

void Twin::showQuestionPanel(bool shown)
{
    both(&WindowOps::showQuestionPanel, QStringLiteral("showQuestionPanel(%1)").arg(shown), shown);
}

void Twin::showPlacementPanel(bool shown)
{
    both(&WindowOps::showPlacementPanel, QStringLiteral("showPlacementPanel(%1)").arg(shown),
         shown);
}

void Twin::setShown(Control control, bool shown)
{
    both(&WindowOps::setShown, QStringLiteral("setShown(%1, %2)").arg(int(control)).arg(shown),
         control, shown);
}

void Twin::moveMarker(Marker marker, int left)
{
    both(&WindowOps::moveMarker, QStringLiteral("moveMarker(%1, %2)").arg(int(marker)).arg(left),
         marker, left);
}

void Twin::setCaption(Caption caption, int number)
{
    both(&WindowOps::setCaption, QStringLiteral("setCaption(%1, %2)").arg(int(caption)).arg(number),
         caption, number);
}

void Twin::setDisc(DiscColour colour)
{
    both(&WindowOps::setDisc, QStringLiteral("setDisc(%1)").arg(int(colour)), colour);
}

void Twin::setGauge(int score)
{
    both(&WindowOps::setGauge, QStringLiteral("setGauge(%1)").arg(score), score);
}

void Twin::uncheckLevel(int level)
{
    both(&WindowOps::uncheckLevel, QStringLiteral("uncheckLevel(%1)").arg(level), level);
}

void Twin::showMessage(const std::string &text)
{
    both<const std::string &>(&WindowOps::showMessage,
                              QStringLiteral("showMessage(%1)").arg(QString::fromStdString(text)),
                              text);
}

bool Twin::realShows(const QString &name) const
{
    // A name absent from the real canvas is remembered in missing_ for differences to report, and
    // it reads as hidden.
    const QWidget *w = real.canvas()->findChild<QWidget *>(name);
    if (!w) {
        missing_ << name;
        return false;
    }
    // Visibility is judged against the canvas, so a control counts as shown even while the window
    // itself is not on screen.
    return w->isVisibleTo(real.canvas());
}

int Twin::realLeft(const QString &name) const
{
    const QWidget *w = real.canvas()->findChild<QWidget *>(name);
    if (!w) {
        missing_ << name;
        // A missing control reads as left 0.
        return 0;
    }
    return w->x();
}

QStringList Twin::differences() const
{
    // realShows and realLeft fill missing_ during this call, so it starts empty here.
    missing_.clear();
    QStringList out;
    // The real window's controls, all of them: a control the fake forgets is a difference.
    for (const QWidget *control :
         real.canvas()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = control->objectName();
        if (!fake.knows(name))
            out << QStringLiteral("%1 unknown to the fake").arg(name);
        else if (fake.isShown(name) != realShows(name))
            out << QStringLiteral("%1 %2 in the fake only")
                       .arg(name, fake.isShown(name) ? "shown" : "hidden");
    }
    // The real marks row is built by marksRow from the real widgets' visibility and positions, for
    // comparison with the fake's row.
    const QString realMarks = marksRow([this](const QString &c) { return realShows(c); },
                                       [this](const QString &c) { return realLeft(c); });
    if (fake.marks() != realMarks)
        out << QStringLiteral("marks %1, real %2").arg(fake.marks(), realMarks);
    if (fake.ptLeft() != real.pt->x())
        out << QStringLiteral("pt at %1, real %2").arg(fake.ptLeft()).arg(real.pt->x());
    // pt2's position is compared only while the fake shows pt2.
    if (fake.isShown("pt2") && fake.pt2Left() != real.pt2->x())
        out << QStringLiteral("pt2 at %1, real %2").arg(fake.pt2Left()).arg(real.pt2->x());
    if (fake.deno() != real.deno->text() || fake.nume() != real.nume->text())
        out << QStringLiteral("fraction %1/%2, real %3/%4")
                   .arg(fake.nume(), fake.deno(), real.nume->text(), real.deno->text());
    if (fake.disc() != real.preciz->verdict())
        out << QStringLiteral("the disc differs");
    if (fake.gauge() != real.jarre->value())
        out << QStringLiteral("gauge %1, real %2").arg(fake.gauge()).arg(real.jarre->value());
    for (int l = 1; l <= 3; ++l) {
        if (fake.levelChecked(l) != levelButton(real, l)->isChecked())
            out << QStringLiteral("level%1 checked differs").arg(l);
    }
    if (fake.messages() != realMessages)
        out << QStringLiteral("messages differ");
    const Screen realScreen = classify([this](const QString &c) { return realShows(c); },
                                       [this](const QString &c) { return realLeft(c); });
    if (fake.screen() != realScreen)
        out << QStringLiteral("screen %1, real %2").arg(nameOf(fake.screen()), nameOf(realScreen));
    // A control looked up several times is reported once.
    missing_.removeDuplicates();
    for (const QString &name : std::as_const(missing_))
        out << QStringLiteral("the real window has no control %1").arg(name);
    return out;
}

void Twin::compare(const QString &operation)
{
    // Once a parting is recorded, later operations are not compared, so it names the first
    // operation after which the windows differed.
    if (!firstParting.isEmpty())
        return;
    const QStringList d = differences();
    if (!d.isEmpty())
        firstParting = operation + ": " + d.join("; ");
}

} // namespace volmik
