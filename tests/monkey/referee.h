#pragma once

#include "boxanswerer.h"
#include "chance.h"
#include "jeu.h"
#include "outcome.h"
#include "screenmodel.h"
#include "windowfixture.h"

#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QWindow;

namespace volmik::monkey
{

struct Stats {
    int events = 0;
    int clicks = 0;
    int keys = 0;
    int dragSteps = 0;
    int touches = 0; // frames of touch events, cancels included
    int touchDrags = 0;
    int secondFingers = 0;
    int cancels = 0;
    int windowChanges = 0;
    int seriesStarted = 0;
    int seriesEnded = 0;
    int fullMarks = 0;
    int wellPlaced = 0;
    int corrections = 0;
    int imprecise = 0;
    int quits = 0;
    int assists = 0;              // assistive actions, on shown controls and hidden ones
    int assistsBehindBox = 0;     // assistive actions while a box was up
    std::array<int, 4> answers{}; // Enter, Esc, a click on OK, a tap on OK
};

// What an event is bound to do, besides keeping the game on its screens.
struct Expect {
    const QWidget *button = nullptr; // the button it may press
    bool surely = false;             // nothing can make it miss the button
    bool slider = false;             // it ends a click, drag or key press on the slider
    bool still = false;              // it may move point A, nothing else: no answer, no box
};

// The monkey's referee: it owns the window and the run's chance, sends each event, then observes
// the screen and the game and checks them; it keeps the log of the recent events and the first
// failure. The boxes an event opens are answered by the part given to answerBoxesWith(), as the
// box answerer's step inside their modal loops.
class Referee
{
public:
    explicit Referee(quint64 seed);

    Chance chance;

    const Stats &stats() const { return stats_; }
    Stats &stats() { return stats_; }
    void printRecent() const;

    // Who answers the boxes that come up.
    void answerBoxesWith(BoxAnswerer::Step answer)
    {
        answerer_.whileEachBoxIsUp(std::move(answer));
    }
    // Who must hear that a new window has opened: nothing the hands held on the old one holds
    // any more.
    void onWindowOpened(std::function<void()> opened) { windowOpened_ = std::move(opened); }

    void openWindow();
    void closeWindow();

    // The fixture's window, while it is open.
    Tfm *window() const { return window_; }
    QWindow *handle() const { return window_->windowHandle(); }

    std::optional<State> observe();

    void note(const QString &line);

    // Keeps the first failure, with the event it followed.
    void fail(const Outcome &why);
    bool failed() const { return !failure_.ok(); }
    const Outcome &failure() const { return failure_; }

    // Sends one event and checks what follows it. A box the event opens is answered from the
    // box answerer while the box's own loop runs, so `act` returns only once the box is closed.
    void send(const QString &what, const std::function<void()> &act, const Expect &expect = {});

    // While a box is up the window still shows the question it is about.
    void checkBoxOnScreen(const QString &message);

    // What the game showed after the last event.
    const State &state() const { return state_; }
    // Whether the running series is played with care.
    bool careful() const { return careful_; }
    // The texts of the boxes the last event opened, as their answerer reads them.
    QStringList &boxes() { return boxes_; }

private:
    static constexpr std::size_t recentCount = 30;

    void checkInvariants(const State &s);
    void checkTransition(const State &b, const State &a);

    std::unique_ptr<WindowFixture> fixture_;
    Tfm *window_ = nullptr; // the fixture's, while it is open
    unsigned opened_ = 0;
    BoxAnswerer answerer_;
    std::function<void()> windowOpened_;
    QStringList boxes_;
    State state_;
    bool seriesStarted_ = false; // since the window opened
    bool careful_ = false;       // during the running series
    Series series_;              // as drawn when the running series started
    std::deque<QString> recent_;
    Outcome failure_;
    Stats stats_;
};

} // namespace volmik::monkey
