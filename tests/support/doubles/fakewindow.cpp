/*
 * A WindowOps double that records instead of drawing. Each operation updates a map from control
 * name to shown state, or the mark lefts, markers, captions, disc, gauge and checked levels, and
 * appends a short entry to a log that tests read and clear with takeLog. The reading methods pass
 * isShown and the mark lefts to the shared classifiers, so the fake is judged the way the real
 * window is. Out-of-range arguments and unknown control names are reported to the running test and
 * change nothing.
 */
#include "fakewindow.h"

#include "outcome.h"

#include <QTest>
#include <QtGlobal>

#include <algorithm>

namespace volmik
{

namespace
{

QString controlName(Control control)
{
    switch (control) {
    case Control::welcome:
        return "welcome";
    case Control::depart:
        return "depart";
    case Control::dg1:
        return "dg1";
    case Control::dg2:
        return "dg2";
    case Control::dg3:
        return "dg3";
    case Control::valid:
        return "valid";
    case Control::ok:
        return "ok";
    case Control::pt2:
        return "pt2";
    }
    // Reached only for a value outside the enum's cases; it is reported and gets an empty name.
    reportToRunningTest(
        FAILED(QStringLiteral("unknown control %1").arg(static_cast<int>(control))));
    return {};
}

QString onOff(bool shown)
{
    return shown ? "on" : "off";
}

} // namespace

char *toString(DiscColour colour)
{
    // qstrdup allocates a copy, as QTest expects of toString, since it frees the string after
    // printing.
    return qstrdup(colour == DiscColour::lime ? "lime" : "red");
}

FakeWindow::FakeWindow()
{
    // Every known control starts hidden, so isShown reports only names that were never listed.
    const QStringList all = QStringList{"welcome", "depart", "Button1"} + group::levelChoice +
                            group::questionPanel + group::placementPanel + group::lines +
                            group::correction;
    for (const QString &name : all)
        shown_[name] = false;
    // Six mark pairs, hidden, with lefts of 0.
    for (int k = 1; k <= 6; ++k) {
        shown_[markLabel(k)] = false;
        shown_[markBar(k)] = false;
        markLefts_.append(0);
    }
    // Starts on welcome: the welcome text, Button1 and the level choice are shown.
    shown_["welcome"] = true;
    shown_["Button1"] = true;
    setGroup(group::levelChoice, true);
}

void FakeWindow::showMark(int k, int left, bool shown)
{
    // Only pairs 1 to 6 exist; any other k changes nothing.
    if (k < 1 || k > 6)
        return reportToRunningTest(
            FAILED(QStringLiteral("showMark(%1): no such mark pair").arg(k)));
    shown_[markLabel(k)] = shown;
    shown_[markBar(k)] = shown;
    if (shown) {
        // A left is kept only when the pair is shown; hiding a pair keeps its last left.
        markLefts_[k - 1] = left;
        record(QStringLiteral("mark%1 at %2").arg(k).arg(left));
    } else {
        record(QStringLiteral("mark%1 off").arg(k));
    }
}

void FakeWindow::showLevelChoice(bool shown)
{
    setGroup(group::levelChoice, shown);
    // depart is shown exactly when the level choice is hidden.
    shown_["depart"] = !shown;
    record("choice " + onOff(shown));
}

void FakeWindow::showQuestionPanel(bool shown)
{
    setGroup(group::questionPanel, shown);
    record("question " + onOff(shown));
}

void FakeWindow::showPlacementPanel(bool shown)
{
    setGroup(group::placementPanel, shown);
    record("placement " + onOff(shown));
}

void FakeWindow::setShown(Control control, bool shown)
{
    shown_[controlName(control)] = shown;
    record(controlName(control) + " " + onOff(shown));
}

void FakeWindow::moveMarker(Marker marker, int left)
{
    if (marker == Marker::pt) {
        ptLeft_ = left;
        record(QStringLiteral("pt at %1").arg(left));
    } else {
        pt2Left_ = left;
        record(QStringLiteral("pt2 at %1").arg(left));
    }
}

// Captions are stored and logged as text: setCaption(Caption::deno, 4) stores "4" and logs "deno
// 4".
void FakeWindow::setCaption(Caption caption, int number)
{
    (caption == Caption::deno ? deno_ : nume_) = QString::number(number);
    record(QStringLiteral("%1 %2").arg(caption == Caption::deno ? "deno" : "nume").arg(number));
}

void FakeWindow::setDisc(DiscColour colour)
{
    disc_ = colour;
    record(colour == DiscColour::lime ? "disc lime" : "disc red");
}

void FakeWindow::setGauge(int score)
{
    // The gauge takes 0 to 10.
    if (score < 0 || score > 10)
        return reportToRunningTest(
            FAILED(QStringLiteral("setGauge(%1): out of the gauge's range").arg(score)));
    gauge_ = score;
    record(QStringLiteral("gauge %1").arg(score));
}

void FakeWindow::uncheckLevel(int level)
{
    if (level < 1 || level > 3)
        return reportToRunningTest(
            FAILED(QStringLiteral("uncheckLevel(%1): no such button").arg(level)));
    checked_[level - 1] = false;
    record(QStringLiteral("uncheck level%1").arg(level));
}

void FakeWindow::showMessage(const std::string &text)
{
    const QString message = QString::fromStdString(text);
    messages_.append(message);
    record("message " + message);
    // The hook runs after the message has been stored and logged.
    if (whileMessageUp)
        whileMessageUp(message);
}

void FakeWindow::checkLevel(int level)
{
    if (level < 1 || level > 3)
        return reportToRunningTest(
            FAILED(QStringLiteral("checkLevel(%1): no such button").arg(level)));
    // Unlike uncheckLevel, nothing is logged, since this stands for the click itself and not for a
    // game operation.
    checked_[level - 1] = true;
}

QString FakeWindow::takeLog()
{
    const QString taken = log();
    log_.clear();
    return taken;
}

bool FakeWindow::isShown(const QString &control) const
{
    const auto it = shown_.find(control);
    // An unknown name is reported and read as hidden.
    if (it == shown_.end()) {
        reportToRunningTest(FAILED("no control named " + control));
        return false;
    }
    return *it;
}

int FakeWindow::line() const
{
    return lineShown([this](const QString &c) { return isShown(c); });
}

QString FakeWindow::marks() const
{
    // A mark's left is found by the last character of the control name, so a name ending in 3
    // reads markLefts_[2].
    return marksRow([this](const QString &c) { return isShown(c); },
                    [this](const QString &c) { return markLefts_[c.right(1).toInt() - 1]; });
}

void FakeWindow::setGroup(const QStringList &group, bool shown)
{
    for (const QString &control : group)
        shown_[control] = shown;
}

Screen FakeWindow::screen() const
{
    // The shared classifier receives the same two readers as marks().
    return classify([this](const QString &c) { return isShown(c); },
                    [this](const QString &c) { return markLefts_[c.right(1).toInt() - 1]; });
}

} // namespace volmik
