#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QPointingDevice;
class QWidget;

namespace volmik
{

class MessageBox;

// The modal box up now, or none.
QWidget *boxUp();
// Whether the keyboard is on a control of `box`: the window system has given it the box.
bool hasTheKeyboard(const QWidget *box);

// How a pupil closes a real message box: Enter or Esc on the keyboard, a click on its button, a
// tap on it, or the press action an assistive technology asks for.
enum class Close { enter, escape, click, tap, assistivePress };

struct SeenBox {
    QString title;
    QStringList texts; // every text the box shows
    QStringList buttons;
    int pictures = 0; // labels that show a picture, such as an icon
    bool focusInside = false;
    std::optional<Close> answeredWith; // none when the answerer closed the box itself
};

// The one answerer of the game's real boxes. It watches for modal boxes, from a timer that keeps
// running inside their modal loops, records each and answers it in the next way of `ways`, then
// in the way given to answerEveryBoxWith(); with no way left it still records the box and closes
// it, so that an unexpected box fails instead of hanging. A tap needs the pupil's touch screen.
// A step given to whileEachBoxIsUp() runs on each box before it is answered.
// An assistive press is an assistive technology's whole part: it finds the box among the
// application's top-level windows, reads its title and its text through the accessible
// interfaces, and presses OK by its action.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QList<Close> ways = {}, QPointingDevice *touchScreen = nullptr);

    // Once `ways` are used up, answers every further box this way instead of closing it.
    void answerEveryBoxWith(Close way) { always_ = way; }
    // Runs `step` on each of the game's boxes that comes up, from inside its loop, once it has
    // the keyboard (or five seconds later), after recording it and before answering it: a box
    // the step leaves up is then answered or closed as any other.
    using Step = std::function<void(MessageBox &box)>;
    void whileEachBoxIsUp(Step step) { step_ = std::move(step); }

    QList<SeenBox> seen;
    // The texts of the boxes seen, in order, and their titles.
    QStringList texts() const;
    QStringList titles() const;

private:
    void poll();
    void pollAssistive();

    QList<Close> ways_;
    std::optional<Close> always_;
    Step step_;
    bool stepping_ = false; // the step runs: a loop of its own must not run it again
    QPointingDevice *touchScreen_;
    QTimer timer_;
    int waited_ = 0;
    QAccessible::Id answered_ = 0; // the box whose OK the assistive technology pressed
};

} // namespace volmik
