#include "boxanswerer.h"
#include "controls.h"
#include "gate.h"
#include "hands.h"
#include "imagebox.h"
#include "jeu.h"
#include "messagebox.h"
#include "pupil.h"
#include "screens.h"
#include "step.h"
#include "texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

// A control acts only when the pupil could act on it: shown, enabled, and not behind a message
// box. Assistive technologies, click(), and events sent straight to a control reach the same
// handlers as the mouse, and must meet the same refusal.

using namespace volmik;

namespace
{

enum class Way {
    accessiblePress,
    accessibleToggle,
    accessibleValue,
    accessibleIncrease,
    click,
    mouseClick,
    mouseDrag,
    space,
    enter,
    end,
    plus,
};

const char *nameOf(Way way)
{
    switch (way) {
    case Way::accessiblePress:
        return "an assistive press";
    case Way::accessibleToggle:
        return "an assistive toggle";
    case Way::accessibleValue:
        return "an assistive value";
    case Way::accessibleIncrease:
        return "an assistive increase";
    case Way::click:
        return "click()";
    case Way::mouseClick:
        return "a mouse click sent to it";
    case Way::mouseDrag:
        return "a mouse drag sent to it";
    case Way::space:
        return "Space sent to it";
    case Way::enter:
        return "Enter sent to it";
    case Way::end:
        return "End sent to it";
    case Way::plus:
        return "+ sent to it";
    }
    return "?";
}

// The ways a pupil's tools can try on each kind of control.
QList<Way> waysFor(const QString &control)
{
    if (control.startsWith("level"))
        return {Way::accessiblePress, Way::accessibleToggle,
                Way::click,           Way::mouseClick,
                Way::space,           Way::enter};
    // The slider offers a value only where a screen reader reads it in words (Qt 6.8 on); the
    // gauge offers none, which screen readers would read as a percentage.
    if (control == "potard") {
        QList<Way> ways{Way::accessibleIncrease, Way::mouseClick, Way::mouseDrag, Way::end,
                        Way::plus};
        if (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
            ways.prepend(Way::accessibleValue);
        return ways;
    }
    if (control == "jarre")
        return {};
    return {Way::accessiblePress, Way::click, Way::mouseClick, Way::space, Way::enter};
}

// Everything the window and its game hold that an action could change.
struct Snapshot {
    Stage stage;
    int level, current, score, point;
    bool precise;
    Series series;
    int slider, ptLeft, gauge;
    QColor disc;
    QStringList shown, checked, down;
    bool windowShown;
    qsizetype messages;

    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

QString describe(const Snapshot &s)
{
    return QStringLiteral("stage %1 level %2 question %3 score %4 point %5 precise %6 slider %7 "
                          "pt %8 gauge %9 disc %10 shown [%11] checked [%12] down [%13] "
                          "window %14 messages %15")
        .arg(int(s.stage))
        .arg(s.level)
        .arg(s.current)
        .arg(s.score)
        .arg(s.point)
        .arg(s.precise)
        .arg(s.slider)
        .arg(s.ptLeft)
        .arg(s.gauge)
        .arg(s.disc.name(), s.shown.join(' '), s.checked.join(' '), s.down.join(' '))
        .arg(s.windowShown)
        .arg(s.messages);
}

// A window on a chosen screen, with what it showed recorded.
class Fixture : public Pupil
{
public:
    Fixture() : Pupil(nullptr, roomForEveryControl, 20261215) {}

    // W welcome, C level chosen, A answering question 2 with the point on a tick, K the
    // correction of question 2; the controls are driven as a pupil would, through shown ones.
    void bringTo(QChar screen)
    {
        STEP(start());
        const Screen wanted = screen == 'W'   ? Screen::welcome
                              : screen == 'C' ? Screen::levelChosen
                              : screen == 'A' ? Screen::answering
                                              : Screen::correction;
        STEP(Pupil::bringTo(wanted, 1, Hand::mouse, 2));
        // A tick that is not the answer: a validation that got through would show.
        if (screen == 'A')
            STEP(moveTo(wrongTick(), Hand::mouse));
    }

    int answer() const { return expectedPosition(window.game().question()); }
    int wrongTick() const { return answer() >= 160 ? answer() - 80 : answer() + 80; }

    Snapshot snapshot() const
    {
        Snapshot s{window.game().stage(),
                   window.game().level(),
                   window.game().current(),
                   window.game().score(),
                   window.game().pointPosition(),
                   window.game().precise(),
                   window.game().series(),
                   window.potard->value(),
                   window.pt->x(),
                   window.jarre->value(),
                   window.preciz->colour(),
                   {},
                   {},
                   {},
                   window.isVisible(),
                   messages.size()};
        for (QWidget *w : window.canvas()->findChildren<QWidget *>()) {
            if (w->isVisible())
                s.shown << w->objectName();
            if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                if (b->isChecked())
                    s.checked << b->objectName();
                if (b->isDown())
                    s.down << b->objectName();
            }
        }
        return s;
    }

    QWidget *control(const QString &name) const
    {
        return window.canvas()->findChild<QWidget *>(name);
    }
};

// Tries one way on a control, with the hands of another program or of the window system;
// fails when the control does not offer that way at all.
Outcome tryWay(Way way, QWidget *control, int value)
{
    switch (way) {
    case Way::accessiblePress:
        return Hands::offerAction(control, QAccessibleActionInterface::pressAction());
    case Way::accessibleToggle:
        return Hands::offerAction(control, QAccessibleActionInterface::toggleAction());
    case Way::accessibleValue:
        return Hands::offerValue(control, value);
    case Way::accessibleIncrease:
        return Hands::offerAction(control, QAccessibleActionInterface::increaseAction());
    case Way::click:
        return Hands::callClick(control);
    case Way::mouseClick:
        Hands::sendClick(control);
        return {};
    case Way::mouseDrag:
        return Hands::sendThumbDrag(control, 120);
    case Way::space:
        Hands::sendKey(control, Qt::Key_Space);
        return {};
    case Way::enter:
        Hands::sendKey(control, Qt::Key_Return);
        return {};
    case Way::end:
        Hands::sendKey(control, Qt::Key_End);
        return {};
    case Way::plus:
        Hands::sendKey(control, Qt::Key_Plus);
        return {};
    }
    return FAILED(QStringLiteral("no way %1").arg(static_cast<int>(way)));
}

// What an assistive technology is told of a control that may not act.
bool saysItCannotAct(QWidget *control)
{
    const QAccessible::State state = QAccessible::queryAccessibleInterface(control)->state();
    return state.invisible || state.disabled;
}

} // namespace

class TestGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aControlThatIsNotShownDoesNothing_data();
    void aControlThatIsNotShownDoesNothing();
    void nothingInTheWindowActsWhileAMessageIsUp_data();
    void nothingInTheWindowActsWhileAMessageIsUp();
    void eachWayActsOnAShownControl_data();
    void eachWayActsOnAShownControl();
    void theGaugeShowsOnlyTheScore();
    void aControlMadeAfterTheWindowMeetsTheGateToo();
};

void TestGate::aControlThatIsNotShownDoesNothing_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Way>("way");
    const struct {
        const char *screen;
        const char *name;
        QStringList hidden;
    } screens[] = {
        {"W", "welcome", {"depart", "potard", "valid", "ok"}},
        {"C", "level chosen", {"level1", "level2", "level3", "potard", "valid", "ok"}},
        {"A", "answering", {"level1", "level3", "depart", "ok"}},
        {"K", "correction", {"level2", "level3", "depart", "valid"}},
    };
    for (const auto &screen : screens)
        for (const QString &control : screen.hidden)
            for (Way way : waysFor(control))
                QTest::addRow("%s: the hidden %s refuses %s", screen.name, qPrintable(control),
                              nameOf(way))
                    << screen.screen << control << way;
}

void TestGate::aControlThatIsNotShownDoesNothing()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(Way, way);
    Fixture f;
    STEP(f.bringTo(screen[0]));
    QWidget *target = f.control(control);
    QVERIFY(target && !target->isVisible());
    QVERIFY(saysItCannotAct(target));
    const Snapshot before = f.snapshot();

    STEP(tryWay(way, target, 880));
    QCoreApplication::processEvents();
    const Snapshot after = f.snapshot();
    QVERIFY2(after == before,
             qPrintable("before: " + describe(before) + "\nafter:  " + describe(after)));
}

void TestGate::nothingInTheWindowActsWhileAMessageIsUp_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Way>("way");
    // Shown behind the box ("Valider", the slider, "Quitter") or hidden there.
    const QStringList controls = {"level1", "depart", "potard", "valid", "ok", "Button1"};
    for (const QString &control : controls)
        for (Way way : waysFor(control))
            QTest::addRow("behind the box, %s refuses %s", qPrintable(control), nameOf(way))
                << control << way;
}

// The box is the real modal one; the tries come from inside its loop, as a second client would
// send them while the pupil reads.
void TestGate::nothingInTheWindowActsWhileAMessageIsUp()
{
    QFETCH(QString, control);
    QFETCH(Way, way);
    Fixture f;
    STEP(f.bringTo('A'));
    f.useRealMessageBoxes();
    QWidget *target = f.control(control);
    QVERIFY(target);

    bool boxSeen = false, said = false, unchanged = false;
    Outcome offered = FAILED(QStringLiteral("no box came up to try it in"));
    QString report;
    BoxAnswerer answerer;
    answerer.whileEachBoxIsUp([&](MessageBox &) {
        boxSeen = true;
        said = saysItCannotAct(target);
        const Snapshot before = f.snapshot();
        offered = tryWay(way, target, 880);
        QCoreApplication::processEvents();
        const Snapshot after = f.snapshot();
        unchanged = after == before;
        report = "before: " + describe(before) + "\nafter:  " + describe(after);
    });
    f.window.valid->click();

    QVERIFY(boxSeen);
    STEP(offered);
    QVERIFY(said);
    QVERIFY2(unchanged, qPrintable(report));
    // Once the box is closed the game goes on from the answer that opened it, and only there.
    QVERIFY(f.window.isVisible());
    QCOMPARE(f.window.game().stage(), Stage::correction);
    QCOMPARE(f.window.game().current(), 2);
    QCOMPARE(f.window.game().score(), 1);
    QVERIFY(f.window.ok->isVisible());
    QVERIFY(!f.window.valid->isVisible());
}

void TestGate::eachWayActsOnAShownControl_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Way>("way");
    const struct {
        const char *screen;
        const char *name;
        const char *control;
    } shown[] = {
        {"W", "welcome", "level2"},  {"C", "level chosen", "depart"}, {"A", "answering", "potard"},
        {"A", "answering", "valid"}, {"K", "correction", "ok"},
    };
    for (const auto &s : shown)
        for (Way way : waysFor(s.control))
            QTest::addRow("%s: the shown %s takes %s", s.name, s.control, nameOf(way))
                << s.screen << s.control << way;
}

// The same ways on a shown control do reach the game, so the refusals above are the gate's.
void TestGate::eachWayActsOnAShownControl()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(Way, way);
    Fixture f;
    STEP(f.bringTo(screen[0]));
    QWidget *target = f.control(control);
    QVERIFY(target && target->isVisible());
    QVERIFY(!saysItCannotAct(target));
    if (control == "valid")
        f.window.potard->setValue(f.answer());
    const Snapshot before = f.snapshot();

    STEP(tryWay(way, target, 880));
    // Qt presses a button for an assistive technology a moment later, as a click would show.
    QTRY_VERIFY(!(f.snapshot() == before));
    QTRY_VERIFY(f.snapshot().down.isEmpty());
    const Game &game = f.window.game();
    if (control == "level2")
        QCOMPARE(game.stage(), Stage::levelChosen);
    else if (control == "depart")
        QCOMPARE(game.stage(), Stage::answering);
    else if (control == "potard")
        QCOMPARE(game.pointPosition(), f.window.potard->value());
    else if (control == "valid")
        QCOMPARE(game.score(), 2);
    else if (control == "ok")
        QCOMPARE(game.current(), 3);
}

// The gauge shows the score; nothing from outside may write another number into it.
void TestGate::theGaugeShowsOnlyTheScore()
{
    Fixture f;
    STEP(f.bringTo('A'));
    QCOMPARE(f.window.jarre->value(), 1);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(f.window.jarre);
    QVERIFY(iface);
    if (QAccessibleValueInterface *value = iface->valueInterface())
        value->setCurrentValue(7);
    QCOMPARE(f.window.jarre->value(), 1);
}

void TestGate::aControlMadeAfterTheWindowMeetsTheGateToo()
{
    Tfm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *late = new Button(QStringLiteral("Plus tard"), window.canvas());
    late->setGeometry(600, 16, 100, 33);
    late->show();
    QSignalSpy clicked(late, &QPushButton::clicked);
    {
        const Acting underWay; // another action of the window has not ended
        QTest::mouseClick(late, Qt::LeftButton);
        QTest::keyClick(late, Qt::Key_Space);
    }
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(late, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestGate)
#include "tst_gate.moc"
