/*
 * Records every WindowOps call a Game makes, both as state a test can query and as a text entry
 * passed to record. Visibility lives in shown_, keyed by control name, with each mark pair as
 * label l0k and bar g0k. The other calls store the point lefts, captions, disc, gauge, messages
 * and checked buttons. screen() reads the whole visibility map back and names the screen it forms,
 * or none when any control is out of place. Bad arguments and unknown names end the run through
 * qFatal.
 */
#include "fakewindow.h"

#include <QtGlobal>

#include <algorithm>

namespace volmik
{

namespace
{

// These are the names of the controls that one WindowOps call shows or hides together, and
// screen() tests the same groups.
const QStringList levelChoice{"asklevel", "level1", "level2", "level3"};
const QStringList questionPanel{"Label2", "jarre", "consigne", "deno",
                                "indic",  "nume",  "trait",    "valid"};
const QStringList placementPanel{"potard", "pt", "preciz", "Label1"};
const QStringList lines{"dg1", "dg2", "dg3"};
const QStringList correction{"pt2", "ok"};

QString label(int k)
{
    return QStringLiteral("l0%1").arg(k);
}
QString bar(int k)
{
    return QStringLiteral("g0%1").arg(k);
}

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
    // Reached only for a value outside the enumerators, which aborts the test.
    qFatal("unknown control %d", static_cast<int>(control));
}

QString onOff(bool shown)
{
    return shown ? "on" : "off";
}

// The whole numbers a question's unit length puts within the line.
const QStringList rowsOfMarks{
    "70 230 390 550 710 870", // unit 160
    "70 310 550 790 -- --",   // unit 240
    "70 270 470 670 870 --",  // unit 200
};

} // namespace

char *toString(Screen screen)
{
    const char *names[] = {"none of them", "Welcome",    "Level chosen",
                           "Answering",    "Correction", "Level choice again"};
    // The array is indexed by the enumerator's value, so its order must follow the Screen enum;
    // QTest frees the returned string, hence the qstrdup copy.
    return qstrdup(names[static_cast<int>(screen)]);
}

char *toString(DiscColour colour)
{
    return qstrdup(colour == DiscColour::lime ? "lime" : "red");
}

FakeWindow::FakeWindow()
{
    const QStringList all = QStringList{"welcome", "depart", "Button1"} + levelChoice +
                            questionPanel + placementPanel + lines + correction;
    // Every name is registered as hidden so that isShown knows it, and the start screen then shows
    // welcome, Button1 and the level choice.
    for (const QString &name : all)
        shown_[name] = false;
    for (int k = 1; k <= 6; ++k) {
        shown_[label(k)] = false;
        shown_[bar(k)] = false;
        markLefts_.append(0);
    }
    shown_["welcome"] = true;
    shown_["Button1"] = true;
    setGroup(levelChoice, true);
}

void FakeWindow::showMark(int k, int left, bool shown)
{
    if (k < 1 || k > 6)
        qFatal("showMark(%d): no such mark pair", k);
    shown_[label(k)] = shown;
    shown_[bar(k)] = shown;
    if (shown) {
        // A hidden pair keeps its last left, but marks() prints -- for it, so the stale value is
        // never compared.
        markLefts_[k - 1] = left;
        record(QStringLiteral("mark%1 at %2").arg(k).arg(left));
    } else {
        record(QStringLiteral("mark%1 off").arg(k));
    }
}

void FakeWindow::showLevelChoice(bool shown)
{
    setGroup(levelChoice, shown);
    shown_["depart"] = !shown;
    record("choice " + onOff(shown));
}

void FakeWindow::showQuestionPanel(bool shown)
{
    setGroup(questionPanel, shown);
    record("question " + onOff(shown));
}

void FakeWindow::showPlacementPanel(bool shown)
{
    setGroup(placementPanel, shown);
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
    if (score < 0 || score > 10)
        qFatal("setGauge(%d): out of the gauge's range", score);
    gauge_ = score;
    record(QStringLiteral("gauge %1").arg(score));
}

void FakeWindow::uncheckLevel(int level)
{
    if (level < 1 || level > 3)
        qFatal("uncheckLevel(%d): no such button", level);
    checked_[level - 1] = false;
    record(QStringLiteral("uncheck level%1").arg(level));
}

void FakeWindow::showMessage(const std::string &text)
{
    const QString message = QString::fromStdString(text);
    messages_.append(message);
    record("message " + message);
    // The hook runs where a real box would still be open, so a test can call into the game before
    // showMessage returns.
    if (whileMessageUp)
        whileMessageUp(message);
}

void FakeWindow::checkLevel(int level)
{
    if (level < 1 || level > 3)
        qFatal("checkLevel(%d): no such button", level);
    checked_[level - 1] = true;
}

QString FakeWindow::takeLog()
{
    // The log is cleared after copying, so each check sees only the calls made since the last one.
    const QString taken = log();
    log_.clear();
    return taken;
}

bool FakeWindow::isShown(const QString &control) const
{
    const auto it = shown_.find(control);
    if (it == shown_.end())
        qFatal("no control named %s", qPrintable(control));
    return *it;
}

int FakeWindow::line() const
{
    int level = 0;
    for (int l = 1; l <= 3; ++l) {
        if (isShown(lines[l - 1]))
            level = level == 0 ? l : -1;
    }
    return level;
}

QString FakeWindow::marks() const
{
    QStringList pairs;
    for (int k = 1; k <= 6; ++k) {
        // A pair whose label and bar disagree prints ?, which no row of rowsOfMarks matches, so
        // screen() returns none.
        if (isShown(label(k)) != isShown(bar(k)))
            pairs.append("?");
        else
            pairs.append(isShown(label(k)) ? QString::number(markLefts_[k - 1]) : "--");
    }
    return pairs.join(' ');
}

bool FakeWindow::allShown(const QStringList &group) const
{
    return std::all_of(group.begin(), group.end(), [this](const QString &c) { return isShown(c); });
}

bool FakeWindow::allHidden(const QStringList &group) const
{
    return std::none_of(group.begin(), group.end(),
                        [this](const QString &c) { return isShown(c); });
}

void FakeWindow::setGroup(const QStringList &group, bool shown)
{
    for (const QString &control : group)
        shown_[control] = shown;
}

Screen FakeWindow::screen() const
{
    if (!isShown("Button1"))
        return Screen::none;
    // The level choice must be wholly shown or wholly hidden; any mix is no screen.
    const bool choiceShown = allShown(levelChoice);
    if (!choiceShown && !allHidden(levelChoice))
        return Screen::none;

    const QString noMarks = "-- -- -- -- -- --";
    const bool nothingElse = !isShown("depart") && line() == 0 && marks() == noMarks &&
                             allHidden(questionPanel) && allHidden(placementPanel) &&
                             allHidden(correction);
    // Welcome and the level choice after a series differ only in the welcome control.
    if (choiceShown)
        return nothingElse ? (isShown("welcome") ? Screen::welcome : Screen::levelChoiceAgain)
                           : Screen::none;

    if (line() <= 0)
        return Screen::none;
    if (isShown("depart")) {
        // Level 3 shows no mark at this stage, matching chooseLevel, which places pair 1 only for
        // levels 1 and 2.
        const QString marksOfLevel = line() == 3 ? noMarks : "70 -- -- -- -- --";
        const bool chosen = marks() == marksOfLevel && allHidden(questionPanel) &&
                            allHidden(placementPanel) && allHidden(correction);
        return chosen ? Screen::levelChosen : Screen::none;
    }

    QStringList panelButValid = questionPanel;
    panelButValid.removeAll("valid");
    // depart is hidden here because the branch above took every case where it is shown; valid is
    // left out because it decides between answering and correction.
    const bool playing = !isShown("welcome") && rowsOfMarks.contains(marks()) &&
                         allShown(panelButValid) && allShown(placementPanel);
    if (!playing)
        return Screen::none;
    if (isShown("valid") && allHidden(correction))
        return Screen::answering;
    // Correction needs both pt2 and ok shown with valid hidden; any other mix is none.
    if (!isShown("valid") && allShown(correction))
        return Screen::correction;
    return Screen::none;
}

} // namespace volmik
