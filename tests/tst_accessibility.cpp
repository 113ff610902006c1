// The recorder below is built into this test as a static accessibility bridge plugin.
#define QT_STATICPLUGIN

#include "assistive.h"
#include "boxanswerer.h"
#include "controls.h"
#include "jeu.h"
#include "numberline.h"
#include "seriesplayer.h"
#include "speaker.h"
#include "spokenplace.h"
#include "step.h"
#include "texts.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QRegularExpression>
#include <QTimer>
#include <QtPlugin>
#include <QtTest>

#include <functional>
#include <optional>

using namespace volmik;

// Once the window is shown, the tests reach it only as a screen reader does: through the
// accessible interfaces of the application, their texts, values and actions. Changes are heard
// through an accessibility bridge, the way the platform's screen-reader bridge hears them.

namespace
{

// These are the disc's words: on a graduation with Valider available, off a graduation, and on a
// graduation once Valider is gone after a wrong answer.
const QString onTick =
    QStringLiteral("Le point A est sur une graduation : vous pouvez valider votre r\u00e9ponse.");
const QString offTick = QStringLiteral("Le point A n'est pas sur une graduation.");
const QString onTickNoValider = QStringLiteral("Le point A est sur une graduation.");

// The parts of a unit, as a pupil names them: one, then several.
QString partsOf(int graduation, int count)
{
    // Keyed by how many parts a unit is split into. A graduation not listed gives QHash's default
    // pair of empty strings, so the name is empty.
    static const QHash<int, std::pair<QString, QString>> names{
        {2, {QStringLiteral("demi"), QStringLiteral("demis")}},
        {3, {QStringLiteral("tiers"), QStringLiteral("tiers")}},
        {4, {QStringLiteral("quart"), QStringLiteral("quarts")}},
        {5, {QStringLiteral("cinqui\u00e8me"), QStringLiteral("cinqui\u00e8mes")}},
        {6, {QStringLiteral("sixi\u00e8me"), QStringLiteral("sixi\u00e8mes")}},
        {8, {QStringLiteral("huiti\u00e8me"), QStringLiteral("huiti\u00e8mes")}},
        {10, {QStringLiteral("dixi\u00e8me"), QStringLiteral("dixi\u00e8mes")}},
        {12, {QStringLiteral("douzi\u00e8me"), QStringLiteral("douzi\u00e8mes")}},
    };
    const auto name = names.value(graduation);
    // The singular is used for a count of 1 and also for 0.
    return count > 1 ? name.second : name.first;
}

// Where a graduation stands, counted from 0 in whole units and parts: "2 et 3 cinqui\u00e8mes".
QString graduationWords(int ticks, int graduation)
{
    const int whole = ticks / graduation, parts = ticks % graduation;
    if (parts == 0)
        return QString::number(whole);
    const QString tail = QStringLiteral("%1 %2").arg(parts).arg(partsOf(graduation, parts));
    // Halves after a whole number lose their count: ticks 3 with graduation 2 gives "1 et demi".
    // Ticks 1 gives "1 demi" through tail.
    if (whole > 0 && graduation == 2)
        return QStringLiteral("%1 et demi").arg(whole);
    return whole == 0 ? tail : QStringLiteral("%1 et %2").arg(whole).arg(tail);
}

// A fraction as a teacher reads it: "13 quarts".
QString fractionOf(int numerator, int denominator)
{
    // The numerator picks singular or plural: (13, 4) gives "13 quarts" and (1, 2) gives "1 demi".
    return QStringLiteral("%1 %2").arg(numerator).arg(partsOf(denominator, numerator));
}

// The one slider of the window, whatever it is named.
QAccessibleInterface *shownSlider(QAccessibleInterface *root)
{
    // The first slider in shownDescendants' order is returned, or nullptr when none is shown, such
    // as on the welcome screen.
    for (QAccessibleInterface *iface : shownDescendants(root))
        if (iface->role() == QAccessible::Slider)
            return iface;
    return nullptr;
}

// A level button, which can be toggled.
QAccessibleInterface *levelButton(QAccessibleInterface *root, int level)
{
    // The colon keeps level 1 from matching a name that starts "Niveau 12". The toggle test keeps
    // out a text that starts the same way but cannot be toggled.
    const QString start = QStringLiteral("Niveau %1 :").arg(level);
    for (QAccessibleInterface *iface : shownDescendants(root))
        if (iface->text(QAccessible::Name).startsWith(start) && iface->actionInterface() &&
            iface->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::toggleAction()))
            return iface;
    return nullptr;
}

// The first whole number in a text, or -1.
int numberIn(const QString &text, const QString &pattern = QStringLiteral("(\\d+)"))
{
    // The pattern must have a capture group 1. For example, "position (\\d+)" on a text containing
    // "position 400" gives 400, and no match gives -1.
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// What a screen reader is told of the precision disc: its words at each announced change.
struct Heard {
    // Entries are appended in the order they are heard. init and the tests that count them clear
    // the list first.
    QStringList discWords;
};

Heard &heard()
{
    // This is a function-local static, so the static Recorder and the test functions share one
    // record for the whole run.
    static Heard record;
    return record;
}

class Recorder : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface *) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        // Only name, description and value changes can alter what the disc says; every other event
        // is ignored.
        switch (event->type()) {
        case QAccessible::NameChanged:
        case QAccessible::DescriptionChanged:
        case QAccessible::ValueChanged:
            break;
        default:
            return;
        }
        QAccessibleInterface *iface = event->accessibleInterface();
        if (!iface || iface->role() != QAccessible::Graphic ||
            iface->text(QAccessible::Name) != QStringLiteral("Pr\u00e9cision"))
            return;
        // A screen reader asks for the words once the program is back in its event loop, when
        // what was under way is over.
        QPointer<QObject> disc = iface->object();
        // The zero-delay timer reads the description after the current change is complete. The
        // QPointer lets a disc deleted before the timer fires be skipped instead of queried.
        QTimer::singleShot(0, [disc] {
            if (QAccessibleInterface *now =
                    disc ? QAccessible::queryAccessibleInterface(disc) : nullptr)
                heard().discWords.append(now->text(QAccessible::Description));
        });
    }
};

} // namespace

// The metadata comes from tst_accessibility.json. Its create hands Qt the one static Recorder.
class RecorderPlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "tst_accessibility.json")
public:
    // Qt keeps the bridge it asks for to the end of the run and never deletes it.
    QAccessibleBridge *create(const QString &) override
    {
        // The Recorder is built on the first call, and the same one is returned on each call after
        // that.
        static Recorder recorder;
        return &recorder;
    }
};

// With QT_STATICPLUGIN defined above, this makes RecorderPlugin known to Qt's static plugin
// loader.
Q_IMPORT_PLUGIN(RecorderPlugin)

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // init runs before each test function and each data row, so every row gets a freshly opened
    // window.
    void init();
    void cleanup();

    void everyShownControlHasAFrenchName_data();
    void everyShownControlHasAFrenchName();
    void aWholeSeriesIsPlayedThroughTheAccessibleInterfaces_data();
    void aWholeSeriesIsPlayedThroughTheAccessibleInterfaces();
    void theDiscTellsItsStateInWordsAtEachChange_data();
    void theDiscTellsItsStateInWordsAtEachChange();
    void placesAreToldInTheLinesOwnTerms_data();
    void placesAreToldInTheLinesOwnTerms();
    void theSliderSaysTheQuestionWherePointAStandsAndItsKeys_data();
    void theSliderSaysTheQuestionWherePointAStandsAndItsKeys();
    void whatFollowsValiderIsTold_data();
    void whatFollowsValiderIsTold();
    void theWelcomeIsReadWithTheFirstLevelButton();
    void fractionsAreReadAsATeacherReadsThem_data();
    void fractionsAreReadAsATeacherReadsThem();
    void aMoveTheLineForbidsIsTold_data();
    void aMoveTheLineForbidsIsTold();

private:
    // The steps a pupil takes, each through the accessible interfaces only.
    Outcome chooseLevel(int level);
    Outcome startSeries();
    // movePointTo fails unless point A's description afterwards gives exactly `position`.
    Outcome movePointTo(int position);
    // press uses the button's press action, as assistive technology does, not a mouse click.
    Outcome press(const QString &button);

    // A question as read from the window's accessible texts, in slider positions.
    struct Question {
        int numerator = 0;
        int denominator = 0;
        int unit = 0; // slider positions from 0 to 1
        int step = 0; // slider positions between two ticks
        // This is the answer's slider position. For 13/4 with unit 200 it is 13 * 200 / 4 = 650.
        // readQuestion rejects questions whose product does not divide exactly, so no rounding
        // happens.
        int answer() const { return numerator * unit / denominator; }
    };
    // readQuestion gives nullopt when any part is missing or does not agree with the others.
    std::optional<Question> readQuestion();
    // score gives -1 when the score cannot be read consistently.
    int score();
    QString discWords();

    // The fixture owns the window; window_ only points into it.
    std::unique_ptr<WindowFixture> fixture_;
    Tfm *window_ = nullptr;
    // The answerer is reset before the fixture, the reverse of the order init builds them in.
    std::unique_ptr<BoxAnswerer> reader_;
    QAccessibleInterface *root_ = nullptr;
};

void TestAccessibility::init()
{
    // A new fixture per row means nothing set by an earlier row carries over.
    fixture_ = std::make_unique<WindowFixture>();
    fixture_->useRealMessageBoxes(); // read and closed as a screen reader's user does
    window_ = &fixture_->window;
    STEP(fixture_->open());
    // The window is found only by its accessible name, as a screen reader finds it.
    root_ = topLevel([](QAccessibleInterface *w) {
        return w->text(QAccessible::Name) == QLatin1String("VOLMIK");
    });
    QVERIFY(root_);
    QCOMPARE(root_->role(), QAccessible::Window);
    reader_ = std::make_unique<BoxAnswerer>();
    // Message boxes are answered by an assistive press, and their texts are kept for texts().
    reader_->answerEveryBoxWith(Close::assistivePress);
    // The record is static, so it is cleared here rather than with the fixture.
    heard().discWords.clear();
}

void TestAccessibility::cleanup()
{
    reader_.reset();
    root_ = nullptr;
    fixture_.reset();
    window_ = nullptr;
}

Outcome TestAccessibility::chooseLevel(int level)
{
    // The failure reason names the level and passes on why the toggle failed.
    if (const Outcome toggled =
            act(levelButton(root_, level), QAccessibleActionInterface::toggleAction());
        !toggled.ok())
        return FAILED(QStringLiteral("the level %1 button offers no toggle: %2")
                          .arg(level)
                          .arg(toggled.why()));
    ENSURE(QTest::qWaitFor([this] {
               return shown(root_, QAccessible::Button, QStringLiteral("Nouvelle s\u00e9rie"));
           }),
           QStringLiteral("no Nouvelle s\u00e9rie after choosing level %1").arg(level));
    return {};
}

Outcome TestAccessibility::startSeries()
{
    ENSURE_DONE(press(QStringLiteral("Nouvelle s\u00e9rie")));
    ENSURE(QTest::qWaitFor(
               [this] { return shown(root_, QAccessible::Button, QStringLiteral("Valider")); }),
           QStringLiteral("no Valider once the series started"));
    return {};
}

Outcome TestAccessibility::press(const QString &button)
{
    QAccessibleInterface *shownButton = shown(root_, QAccessible::Button, button);
    ENSURE(shownButton, QStringLiteral("no shown button %1 to press").arg(button));
    ENSURE_DONE(act(shownButton, QAccessibleActionInterface::pressAction()));
    return {};
}

Outcome TestAccessibility::movePointTo(int position)
{
    QAccessibleInterface *slider = shownSlider(root_);
    ENSURE(slider, QStringLiteral("no shown slider"));
    // A value interface is set directly. Otherwise the keys below are used.
    if (slider->valueInterface()) {
        slider->valueInterface()->setCurrentValue(position);
    } else {
        // Where the slider offers no value, the pupil's keys move it: Home, "=" from one
        // graduation to the next, then the arrow's small steps.
        auto *widget = qobject_cast<QWidget *>(slider->object());
        ENSURE(widget, QStringLiteral("the slider is no widget"));
        // step gives the slider positions between two graduations. value_or(0) with the check
        // below catches a game with no level.
        const int graduation = step(window_->game().level()).value_or(0);
        ENSURE(graduation > 0, QStringLiteral("no level chosen"));
        // For position 130 with graduation 40: Home to 0, three "=" to 120, then ten Right
        // presses, each taken as one position. The check below catches any other step size.
        QTest::keyClick(widget, Qt::Key_Home);
        for (int k = 0; k < position / graduation; ++k)
            QTest::keyClick(widget, Qt::Key_Equal);
        for (int k = 0; k < position % graduation; ++k)
            QTest::keyClick(widget, Qt::Key_Right);
    }
    QAccessibleInterface *point = shown(root_, QAccessible::Graphic, QStringLiteral("Point A"));
    // The first number in point A's description is its position. This is the only check that the
    // move took.
    ENSURE(point && numberIn(point->text(QAccessible::Description)) == position,
           QStringLiteral("point A was not moved to %1").arg(position));
    return {};
}

std::optional<TestAccessibility::Question> TestAccessibility::readQuestion()
{
    QAccessibleInterface *nume =
        shownStartingWith(root_, QAccessible::StaticText, QStringLiteral("Num\u00e9rateur : "));
    QAccessibleInterface *deno =
        shownStartingWith(root_, QAccessible::StaticText, QStringLiteral("D\u00e9nominateur : "));
    QAccessibleInterface *zero =
        shown(root_, QAccessible::Graphic, QStringLiteral("Rep\u00e8re 0"));
    QAccessibleInterface *one = shown(root_, QAccessible::Graphic, QStringLiteral("Rep\u00e8re 1"));
    QAccessibleInterface *line =
        shown(root_, QAccessible::Graphic, QStringLiteral("Droite gradu\u00e9e"));
    QAccessibleInterface *instruction =
        shownStartingWith(root_, QAccessible::StaticText, QStringLiteral("Placez le point A"));
    if (!nume || !deno || !zero || !one || !line || !instruction)
        return std::nullopt;
    Question q;
    q.numerator = numberIn(nume->text(QAccessible::Name));
    q.denominator = numberIn(deno->text(QAccessible::Name));
    const QString position = QStringLiteral("position (\\d+)");
    // The 0 mark must be at position 0, or the texts are not read as a question.
    if (numberIn(zero->text(QAccessible::Description), position) != 0)
        return std::nullopt;
    // The unit is the position of the 1 mark, and the step is the first number in the line's
    // description.
    q.unit = numberIn(one->text(QAccessible::Description), position);
    q.step = numberIn(line->text(QAccessible::Description));
    // The instruction reads on with the fraction.
    if (instruction->text(QAccessible::Description) != fractionOf(q.numerator, q.denominator))
        return std::nullopt;
    // Non-positive parts are rejected, and so are answers that do not fall on a whole position.
    // For example, 1/3 with unit 400 gives 400 % 3 != 0.
    if (q.numerator <= 0 || q.denominator <= 0 || q.unit <= 0 || q.step <= 0 ||
        q.numerator * q.unit % q.denominator != 0)
        return std::nullopt;
    return q;
}

int TestAccessibility::score()
{
    // The gauge offers no value, which a screen reader would read as a percentage; its name and
    // the label beside it say the score out of 10.
    const QString pattern = QStringLiteral("^Votre score : (\\d+) sur 10$");
    QAccessibleInterface *gauge =
        shownStartingWith(root_, QAccessible::ProgressBar, QStringLiteral("Votre score : "));
    QAccessibleInterface *label =
        shownStartingWith(root_, QAccessible::StaticText, QStringLiteral("Votre score : "));
    // A missing gauge or label gives -1.
    if (!gauge || !label || gauge->valueInterface())
        return -1;
    const int value = numberIn(gauge->text(QAccessible::Name), pattern);
    // The gauge and label must agree, for example both "Votre score : 3 sur 10" giving 3.
    // Otherwise -1 makes any comparison with a count fail.
    return numberIn(label->text(QAccessible::Name), pattern) == value ? value : -1;
}

QString TestAccessibility::discWords()
{
    QAccessibleInterface *disc =
        shown(root_, QAccessible::Graphic, QStringLiteral("Pr\u00e9cision"));
    // This is an empty string when the disc is not shown.
    return disc ? disc->text(QAccessible::Description) : QString();
}

void TestAccessibility::everyShownControlHasAFrenchName_data()
{
    // Each row: how far the pupil goes, then the names the shown controls must have, as
    // patterns; every shown control matches one and every pattern names a shown control.
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("names");
    // "\\." is a literal dot. With DotMatchesEverythingOption set below, ".*" also crosses line
    // breaks in the welcome text.
    const QString welcome = QStringLiteral("Bienvenue dans VOLMIK\\. .*1 point\\.");
    const QString quit = QStringLiteral("Quitter");
    const QStringList levels{QStringLiteral("Choisissez votre niveau"),
                             QStringLiteral("Niveau 1 : unit\u00e9 partag\u00e9e en 2 ou 3"),
                             QStringLiteral("Niveau 2 : unit\u00e9 partag\u00e9e en 4, 5 ou 6"),
                             QStringLiteral("Niveau 3 : unit\u00e9 partag\u00e9e en 8, 10 ou 12")};
    const QStringList line{QStringLiteral("Droite gradu\u00e9e"),
                           QStringLiteral("Rep\u00e8re [0-5]"), QStringLiteral("[0-5]")};
    const QStringList question{
        QStringLiteral("Votre score : [0-9]+ sur 10"),
        QStringLiteral("Placez le point A de fa\u00e7on \u00e0 ce que son abscisse soit :"),
        QStringLiteral("\\(utilisez la barre de progression .*\\)"),
        QStringLiteral("D\u00e9nominateur : \\d+"), QStringLiteral("Num\u00e9rateur : \\d+"),
        QStringLiteral("Barre de fraction"),
        // The slider, or where it offers no value its one child, which says the place alone.
        QStringLiteral("Point A( .+)?, \u00e0 placer sur \\d+ \\w+, droite gradu\u00e9e en \\w+|"
                       "Point A (\u00e0|juste|entre|apr\u00e8s) .+"),
        QStringLiteral("Point A"), QStringLiteral("Pr\u00e9cision ?")};
    // steps: 0 stays on the welcome, 1 chooses level 1, 2 also starts a series, and 3 also answers
    // wrongly to bring up the correction.
    QTest::newRow("the welcome screen") << 0 << QStringList{welcome, quit} + levels;
    QTest::newRow("a level chosen")
        << 1 << QStringList{welcome, QStringLiteral("Nouvelle s\u00e9rie"), quit} + line;
    QTest::newRow("a question to answer")
        << 2 << QStringList{quit, QStringLiteral("Valider")} + line + question;
    QTest::newRow("a correction shown")
        << 3
        << QStringList{quit, QStringLiteral("OK"), QStringLiteral("Point de correction")} + line +
               question;
}

void TestAccessibility::everyShownControlHasAFrenchName()
{
    QFETCH(int, steps);
    QFETCH(QStringList, names);
    if (steps >= 1)
        STEP(chooseLevel(1));
    if (steps >= 2)
        STEP(startSeries());
    if (steps >= 3) {
        const auto q = readQuestion();
        QVERIFY(q);
        // The point moves one step past the answer, or back one step when that would pass 880. For
        // answer 880 with step 40 this gives 840: on a graduation, but wrong.
        STEP(movePointTo(q->answer() + (q->answer() + q->step <= 880 ? q->step : -q->step)));
        STEP(press(QStringLiteral("Valider")));
        QTRY_VERIFY(shown(root_, QAccessible::Button, QStringLiteral("OK")));
        // Exactly one message box was shown, and it is the wrong-answer one.
        QCOMPARE(reader_->texts(), QStringList{wrongText});
    }

    // unmatched loses every pattern that matches some leaf, so emptiness at the end means each
    // pattern named a shown control. `known` fails for a leaf that matches none.
    QStringList unmatched = names;
    for (QAccessibleInterface *leaf : shownLeaves(root_)) {
        const QString name = leaf->text(QAccessible::Name);
        bool known = false;
        for (const QString &pattern : names) {
            // anchoredPattern makes the whole name match, not just part of it.
            if (QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                   QRegularExpression::DotMatchesEverythingOption)
                    .match(name)
                    .hasMatch()) {
                known = true;
                unmatched.removeAll(pattern);
            }
        }
        // The role is printed in hex, as QAccessible::Role's values are written.
        QVERIFY2(known, qPrintable(QStringLiteral("a control of role %1 named \"%2\"")
                                       .arg(int(leaf->role()), 0, 16)
                                       .arg(name)));
    }
    QVERIFY2(unmatched.isEmpty(), qPrintable(unmatched.join(QLatin1String(", "))));

    // Pictures are read as images, whatever their names.
    const QRegularExpression picture(
        QStringLiteral("^(Droite gradu\u00e9e|Rep\u00e8re \\d|Point A|Point de correction|"
                       "Pr\u00e9cision)$"));
    for (QAccessibleInterface *leaf : shownLeaves(root_))
        if (picture.match(leaf->text(QAccessible::Name)).hasMatch())
            QCOMPARE(leaf->role(), QAccessible::Graphic);

    // Level buttons are read as radio buttons, never left checked.
    for (QAccessibleInterface *leaf : shownLeaves(root_)) {
        if (leaf->text(QAccessible::Name).startsWith(QLatin1String("Niveau "))) {
            QCOMPARE(leaf->role(), QAccessible::RadioButton);
            QVERIFY(leaf->state().checkable);
            QVERIFY(!leaf->state().checked);
        }
    }
}

void TestAccessibility::aWholeSeriesIsPlayedThroughTheAccessibleInterfaces_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("at level 1") << 1;
    QTest::newRow("at level 2") << 2;
    QTest::newRow("at level 3") << 3;
}

void TestAccessibility::aWholeSeriesIsPlayedThroughTheAccessibleInterfaces()
{
    // Question 1 is first validated off the ticks, then right; question 2 is misplaced and
    // corrected; the eight others are right: 9 points.
    QFETCH(int, level);
    STEP(chooseLevel(level));
    STEP(startSeries());
    QCOMPARE(score(), 0);
    QStringList expected;
    int points = 0;
    const SeriesPlayer series([&](int i, Answer answer) {
        const QString where = QStringLiteral("question %1").arg(i);
        const auto q = readQuestion();
        QVERIFY2(q, qPrintable(where));
        // Each answer sits on a graduation no further than 880.
        QVERIFY2(q->answer() % q->step == 0 && q->answer() <= 880, qPrintable(where));

        // This branch does not return. After the imprecision box the question stays up, and
        // control falls through to the right placement below, which earns the point.
        if (answer == 'I') {
            STEP(movePointTo(q->answer() + 1));
            QCOMPARE(discWords(), offTick);
            STEP(press(QStringLiteral("Valider")));
            expected << imprecisionText;
            QTRY_COMPARE(reader_->texts(), expected);
        }
        if (answer == 'W') {
            // This is one step past the answer, or back one step when past 880, so it lands on a
            // graduation but in the wrong place.
            const int elsewhere = q->answer() + (q->answer() + q->step <= 880 ? q->step : -q->step);
            STEP(movePointTo(elsewhere));
            QCOMPARE(discWords(), onTick);
            STEP(press(QStringLiteral("Valider")));
            expected << wrongText;
            QTRY_VERIFY(shown(root_, QAccessible::Button, QStringLiteral("OK")));
            QCOMPARE(reader_->texts(), expected);
            QAccessibleInterface *correction =
                shown(root_, QAccessible::Graphic, QStringLiteral("Point de correction"));
            QVERIFY(correction);
            // The correction point's first number is the answer's position.
            QCOMPARE(numberIn(correction->text(QAccessible::Description)), q->answer());
            QVERIFY(!shown(root_, QAccessible::Button, QStringLiteral("Valider")));
            STEP(press(QStringLiteral("OK")));
            QTRY_VERIFY(shown(root_, QAccessible::Button, QStringLiteral("Valider")));
            QVERIFY(!shown(root_, QAccessible::Graphic, QStringLiteral("Point de correction")));
            // A wrong answer scores nothing, so ++points is skipped.
            return;
        }
        STEP(movePointTo(q->answer()));
        QCOMPARE(discWords(), onTick);
        STEP(press(QStringLiteral("Valider")));
        ++points;
        // The score is not polled after question 10, where the final box follows and is checked
        // after play.
        if (i < 10)
            QTRY_COMPARE(score(), points);
    });
    STEP(series.play(QStringLiteral("IWRRRRRRRR")));
    expected << finalText(9);
    QTRY_COMPARE(reader_->texts(), expected);
    QCOMPARE(points, 9);
    // Every message box had a title.
    for (const QString &title : reader_->titles())
        QVERIFY(!title.isEmpty());

    // Back to the level choice.
    QTRY_VERIFY(levelButton(root_, 1));
    QVERIFY(!shownSlider(root_));
    // The welcome text, hidden since the series began, is not read any more.
    QCOMPARE(levelButton(root_, 1)->text(QAccessible::Description), QString());
}

void TestAccessibility::theDiscTellsItsStateInWordsAtEachChange_data()
{
    // The pupil's keys, one after the other, and the disc's words a screen reader is told.
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("announced");
    // "=" moves to the next graduation, and Right moves one position.
    const int next = Qt::Key_Equal, right = Qt::Key_Right;
    // Level 1 steps by 80. "=" goes 0 to 80 (on), Right to 81 (off), 82 and 83 stay off and say
    // nothing new, and "=" goes to 160 (on): three announcements.
    QTest::newRow("onto a tick of level 1, off it, further off, back on")
        << 1 << QList<int>{next, right, right, right, next} << QStringList{onTick, offTick, onTick};
    // At level 3, "=" goes to 20 (on), Rights to 21-23 (off), "=" to 40 (on), and "=" to 60 stays
    // on, so it is not announced again.
    QTest::newRow("on level 3 every 20 is a tick")
        << 3 << QList<int>{next, right, right, right, next, next}
        << QStringList{onTick, offTick, onTick};
    // The disc already says offTick at 0, so moving to 1, 2 and 3 changes nothing.
    QTest::newRow("off the ticks from the start, nothing changes to announce")
        << 2 << QList<int>{right, right, right} << QStringList{};
}

void TestAccessibility::theDiscTellsItsStateInWordsAtEachChange()
{
    QFETCH(int, level);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, announced);
    STEP(chooseLevel(level));
    STEP(startSeries());
    QCOMPARE(discWords(), offTick); // red until the slider first reports
    // Anything announced while the series started is dropped, so only the keys' changes are
    // compared.
    heard().discWords.clear();
    for (int key : keys) {
        QTest::keyClick(window_->potard, Qt::Key(key));
        // Without this, the deferred reads of several keys would all run later and see only the
        // last key's words.
        QCoreApplication::processEvents(); // keys come one by one, the program idle between
        // The disc is on exactly when the value is a multiple of the level's step.
        QCOMPARE(discWords(),
                 window_->potard->value() % step(level).value() == 0 ? onTick : offTick);
    }
    QTRY_COMPARE(heard().discWords, announced);
}

void TestAccessibility::placesAreToldInTheLinesOwnTerms_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("graduation");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("words");
    // Position over step gives ticks: 520 / 40 = 13 = 2 * 5 + 3.
    QTest::newRow("0 is 0 on every line") << 0 << 5 << 40 << QStringLiteral("0");
    QTest::newRow("a whole number is said alone") << 400 << 5 << 40 << QStringLiteral("2");
    QTest::newRow("below 1, the parts alone")
        << 120 << 5 << 40 << QStringLiteral("3 cinqui\u00e8mes");
    QTest::newRow("one part is singular") << 40 << 6 << 40 << QStringLiteral("1 sixi\u00e8me");
    QTest::newRow("a whole number and parts")
        << 520 << 5 << 40 << QStringLiteral("2 et 3 cinqui\u00e8mes");
    QTest::newRow("a half after a whole number is said as a teacher says it")
        << 240 << 2 << 80 << QStringLiteral("1 et demi");
    QTest::newRow("one half alone") << 80 << 2 << 80 << QStringLiteral("1 demi");
    QTest::newRow("thirds do not change in the plural")
        << 160 << 3 << 80 << QStringLiteral("2 tiers");
    QTest::newRow("quarters") << 120 << 4 << 40 << QStringLiteral("3 quarts");
    QTest::newRow("eighths") << 180 << 8 << 20 << QStringLiteral("1 et 1 huiti\u00e8me");
    QTest::newRow("tenths") << 860 << 10 << 20 << QStringLiteral("4 et 3 dixi\u00e8mes");
    QTest::newRow("twelfths") << 340 << 12 << 20 << QStringLiteral("1 et 5 douzi\u00e8mes");
    // 159 is one before 160, which is 4 ticks, or 4 fifths.
    QTest::newRow("a step back from a graduation is just before it")
        << 159 << 5 << 40 << QStringLiteral("juste avant 4 cinqui\u00e8mes");
    QTest::newRow("a step on from a graduation is just after it")
        << 201 << 4 << 40 << QStringLiteral("juste apr\u00e8s 1 et 1 quart");
    QTest::newRow("just before the first graduation is not after 0")
        << 79 << 5 << 40 << QStringLiteral("juste avant 2 cinqui\u00e8mes");
    // 140 lies halfway between 120 (3 fifths) and 160 (4 fifths).
    QTest::newRow("halfway between two parts below 1 names both, sharing their name")
        << 140 << 5 << 40 << QStringLiteral("entre 3 et 4 cinqui\u00e8mes");
    QTest::newRow("between 0 and the first part")
        << 20 << 4 << 40 << QStringLiteral("entre 0 et 1 quart");
    QTest::newRow("between the last part and a whole number")
        << 180 << 5 << 40 << QStringLiteral("entre 4 cinqui\u00e8mes et 1");
    // 260 lies between 240 (6 ticks: 1 and 1 fifth) and 280 (7 ticks).
    QTest::newRow("between two places that have their own et, a pause parts them")
        << 260 << 5 << 40
        << QStringLiteral("entre 1 et 1 cinqui\u00e8me, et 1 et 2 cinqui\u00e8mes");
    QTest::newRow("between a whole number and its half")
        << 200 << 2 << 80 << QStringLiteral("entre 1, et 1 et demi");
    // The last graduation is 880, 22 ticks of 40, or 4 and 2 fifths; 900 is 20 past it.
    QTest::newRow("past the last graduation of level 2, where none follows")
        << 900 << 5 << 40 << QStringLiteral("apr\u00e8s 4 et 2 cinqui\u00e8mes");
    QTest::newRow("past the last graduation of level 1, close to it")
        << 900 << 2 << 80 << QStringLiteral("juste apr\u00e8s 5 et demi");
}

void TestAccessibility::placesAreToldInTheLinesOwnTerms()
{
    QFETCH(int, position);
    QFETCH(int, graduation);
    QFETCH(int, step);
    QFETCH(QString, words);
    QCOMPARE(placeInWords(position, graduation, step), words);
    // After "Point A" or "est", a graduation takes "\u00e0", a place between two does not.
    QCOMPARE(placePhrase(position, graduation, step),
             position % step == 0 ? QStringLiteral("\u00e0 ") + words : words);
}

void TestAccessibility::fractionsAreReadAsATeacherReadsThem_data()
{
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<QString>("words");
    QTest::newRow("quarters, not 13 sur 4") << 13 << 4 << QStringLiteral("13 quarts");
    QTest::newRow("one half is singular") << 1 << 2 << QStringLiteral("1 demi");
    QTest::newRow("halves") << 10 << 2 << QStringLiteral("10 demis");
    QTest::newRow("thirds") << 11 << 3 << QStringLiteral("11 tiers");
    QTest::newRow("one eighth") << 1 << 8 << QStringLiteral("1 huiti\u00e8me");
    QTest::newRow("the largest numerator") << 44 << 12 << QStringLiteral("44 douzi\u00e8mes");
}

void TestAccessibility::fractionsAreReadAsATeacherReadsThem()
{
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(QString, words);
    QCOMPARE(fractionInWords(numerator, denominator), words);
}

void TestAccessibility::theSliderSaysTheQuestionWherePointAStandsAndItsKeys_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("at level 1") << 1;
    QTest::newRow("at level 2") << 2;
    QTest::newRow("at level 3") << 3;
}

void TestAccessibility::theSliderSaysTheQuestionWherePointAStandsAndItsKeys()
{
    QFETCH(int, level);
    // The tool tip is read before the series starts, to check later that it never changes.
    const QString toolTip = window_->potard->toolTip();
    STEP(chooseLevel(level));
    STEP(startSeries());
    for (int i = 1; i <= 3; ++i) {
        const auto q = readQuestion();
        QVERIFY(q);
        // This is parts per unit: a unit of 200 with step 40 gives 5.
        const int graduation = q->unit / q->step;
        QAccessibleInterface *slider = shownSlider(root_);
        QVERIFY(slider);
        const QString question =
            QStringLiteral("\u00e0 placer sur %1, droite gradu\u00e9e en %2")
                .arg(fractionOf(q->numerator, q->denominator), partsOf(graduation, 2));
        // What a screen reader reads on reaching the slider or asking where it is: the place
        // of point A in words, then the question. A value it would read as a number or a
        // percentage is not offered; a value in words follows the name.
        const auto arrival = [slider] {
            QString heard = slider->text(QAccessible::Name);
            if (slider->valueInterface())
                heard += QLatin1Char(' ') + slider->text(QAccessible::Value);
            return heard;
        };
        // Reviewing the window line by line reads the slider's value, or where it has none, its
        // one child over it: there too, the place.
        const auto reviewed = [slider] {
            if (slider->valueInterface())
                return slider->text(QAccessible::Value);
            // Only a single StaticText child lying inside the slider's rectangle counts as its
            // place.
            QAccessibleInterface *place = slider->childCount() == 1 ? slider->child(0) : nullptr;
            if (!place || place->role() != QAccessible::StaticText ||
                !slider->rect().contains(place->rect()))
                return QString();
            return place->text(QAccessible::Name);
        };
        const auto expected = [&](const QString &place) {
            if (slider->valueInterface())
                return QStringLiteral("Point A, %1 %2").arg(question, place);
            const QString after = place.startsWith(QLatin1String("juste"))
                                      ? place
                                      : QStringLiteral("\u00e0 ") + place;
            return QStringLiteral("Point A %1, %2").arg(after, question);
        };
        const auto expectedReview = [&](const QString &place) {
            if (slider->valueInterface())
                return place;
            return QStringLiteral("Point A %1")
                .arg(place.startsWith(QLatin1String("juste")) ? place
                                                              : QStringLiteral("\u00e0 ") + place);
        };
        // Each question starts where the last answer left point A: on a graduation.
        const int start = window_->potard->value();
        QCOMPARE(start % q->step, 0);
        QCOMPARE(arrival(), expected(graduationWords(start / q->step, graduation)));
        QCOMPARE(reviewed(), expectedReview(graduationWords(start / q->step, graduation)));
        // A value in words comes with no range, of which a screen reader would read a
        // percentage.
        if (QAccessibleValueInterface *value = slider->valueInterface())
            QCOMPARE(value->minimumValue(), value->maximumValue());
        const QString hint = slider->text(QAccessible::Description);
        // The keys hint must start the slider's description.
        QVERIFY2(hint.startsWith(QStringLiteral("Touche \u00e9gal ou plus : graduation suivante. "
                                                "Touche moins : graduation pr\u00e9c\u00e9dente.")),
                 qPrintable(hint));
        // The mouse's tool tip stays what a sighted pupil reads.
        QCOMPARE(window_->potard->toolTip(), toolTip);

        // To the answer, one position before it, then back, and validated so the next loop finds
        // the score equal to i.
        STEP(movePointTo(q->answer()));
        QCOMPARE(arrival(), expected(graduationWords(q->answer() / q->step, graduation)));
        QCOMPARE(reviewed(), expectedReview(graduationWords(q->answer() / q->step, graduation)));
        STEP(movePointTo(q->answer() - 1));
        const QString justBefore = QStringLiteral("juste avant %1")
                                       .arg(graduationWords(q->answer() / q->step, graduation));
        QCOMPARE(arrival(), expected(justBefore));
        QCOMPARE(reviewed(), expectedReview(justBefore));
        STEP(movePointTo(q->answer()));
        STEP(press(QStringLiteral("Valider")));
        QTRY_COMPARE(score(), i);
    }
}

void TestAccessibility::whatFollowsValiderIsTold_data()
{
    QTest::addColumn<int>("off"); // slider positions from the answer
    QTest::addColumn<QString>("outcome");
    QTest::newRow("a right answer is praised with the score and the next question")
        << 0 << QStringLiteral("right");
    QTest::newRow("a wrong answer is followed by where the right place was")
        << -1 << QStringLiteral("wrong");
    QTest::newRow("an imprecise answer is told by its message only")
        << 1 << QStringLiteral("imprecise");
}

void TestAccessibility::whatFollowsValiderIsTold()
{
    QFETCH(int, off);
    QFETCH(QString, outcome);
    STEP(chooseLevel(2));
    STEP(startSeries());
    const auto q = readQuestion();
    QVERIFY(q);
    // The slider starts at 0, so each of these positions is a move the game hears.
    const int wrong = q->answer() + (q->answer() + q->step <= 880 ? q->step : -q->step);
    // off -1 takes the wrong graduation, 0 the answer, and 1 one position past it, off the ticks.
    const int position = off < 0 ? wrong : q->answer() + off;
    STEP(movePointTo(position));
    // On reaching "Valider", the disc's verdict.
    QAccessibleInterface *valid = shown(root_, QAccessible::Button, QStringLiteral("Valider"));
    QVERIFY(valid);
    // Valider's description carries the disc's verdict: off the ticks only for the imprecise row.
    QCOMPARE(valid->text(QAccessible::Description), off > 0 ? offTick : onTick);

    // The spy is made after the moves, so it hears only what follows Valider.
    QSignalSpy spoken(&speaker(), &Speaker::spoken);
    STEP(press(QStringLiteral("Valider")));
    const int graduation = q->unit / q->step;
    if (outcome == QLatin1String("right")) {
        QTRY_COMPARE(score(), 1);
        const auto next = readQuestion();
        QVERIFY(next);
        // A right answer is spoken once, with the praise, the new score and the next question.
        QCOMPARE(spoken.count(), 1);
        QCOMPARE(spoken.first().first().toString(),
                 QStringLiteral("Bien plac\u00e9 ! Votre score : 1 sur 10. Point A, \u00e0 "
                                "placer sur %1, droite gradu\u00e9e en %2.")
                     .arg(fractionOf(next->numerator, next->denominator),
                          partsOf(next->unit / next->step, 2)));
    } else if (outcome == QLatin1String("wrong")) {
        QTRY_VERIFY(shown(root_, QAccessible::Button, QStringLiteral("OK")));
        QAccessibleInterface *ok = shown(root_, QAccessible::Button, QStringLiteral("OK"));
        // The score comes after a wrong answer too, out of 10.
        QCOMPARE(ok->text(QAccessible::Description),
                 QStringLiteral("Le point rouge montre la bonne place de %1 : %2. Le "
                                "point A est \u00e0 %3. Votre score : 0 sur 10.")
                     .arg(fractionOf(q->numerator, q->denominator),
                          graduationWords(q->answer() / q->step, graduation),
                          graduationWords(position / q->step, graduation)));
        // Nothing is spoken for a wrong answer; it is told through the OK button.
        QCOMPARE(spoken.count(), 0);
        // Valider is gone: nothing says the pupil may validate.
        QCOMPARE(discWords(), onTickNoValider);
    } else {
        // An imprecise answer shows only its box and leaves the score at 0.
        QTRY_COMPARE(reader_->texts(), QStringList{imprecisionText});
        QCOMPARE(spoken.count(), 0);
        QCOMPARE(score(), 0);
    }
}

void TestAccessibility::aMoveTheLineForbidsIsTold_data()
{
    // From where the pupil stands, one key: where point A is then and what is said.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("said");
    const QStringList start{QStringLiteral("D\u00e9but de la droite.")};
    const QStringList end{QStringLiteral("Fin de la droite.")};
    QTest::newRow("minus at 0") << 2 << int(Qt::Key_Minus) << 0 << 0 << start;
    QTest::newRow("the left arrow at 0") << 1 << int(Qt::Key_Left) << 0 << 0 << start;
    QTest::newRow("Home at 0") << 3 << int(Qt::Key_Home) << 0 << 0 << start;
    QTest::newRow("End at the end") << 2 << int(Qt::Key_End) << 900 << 900 << end;
    QTest::newRow("the right arrow at the end") << 2 << int(Qt::Key_Right) << 900 << 900 << end;
    // 880 is the last graduation, so "=" there cannot move.
    QTest::newRow("equal at the last graduation") << 2 << int(Qt::Key_Equal) << 880 << 880 << end;
    QTest::newRow("plus past the last graduation") << 1 << int(Qt::Key_Plus) << 890 << 890 << end;
    QTest::newRow("equal moves to the next graduation and says no end")
        << 2 << int(Qt::Key_Equal) << 0 << 40 << QStringList{};
    // From 30 at level 3, "+" reaches the graduation at 40 and says nothing.
    QTest::newRow("plus too") << 3 << int(Qt::Key_Plus) << 30 << 40 << QStringList{};
    QTest::newRow("minus back to the graduation passed")
        << 1 << int(Qt::Key_Minus) << 90 << 80 << QStringList{};
}

void TestAccessibility::aMoveTheLineForbidsIsTold()
{
    QFETCH(int, level);
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, said);
    STEP(chooseLevel(level));
    STEP(startSeries());
    // The spy is made after moving to `from`, so only the single key below is heard.
    STEP(movePointTo(from));
    QSignalSpy spoken(&speaker(), &Speaker::spoken);
    QTest::keyClick(window_->potard, Qt::Key(key));
    QCOMPARE(window_->potard->value(), to);
    QStringList heard;
    // Each emission's first argument is the text spoken.
    for (const QList<QVariant> &words : spoken)
        heard << words.first().toString();
    QCOMPARE(heard, said);
}

void TestAccessibility::theWelcomeIsReadWithTheFirstLevelButton()
{
    const QString welcome = window_->welcome->text();
    QVERIFY(welcome.startsWith(QStringLiteral("Bienvenue dans VOLMIK.")));
    // The welcome label's text is read as the first level button's description; the other level
    // buttons have none.
    QCOMPARE(levelButton(root_, 1)->text(QAccessible::Description), welcome);
    QCOMPARE(levelButton(root_, 2)->text(QAccessible::Description), QString());
    QCOMPARE(levelButton(root_, 3)->text(QAccessible::Description), QString());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
