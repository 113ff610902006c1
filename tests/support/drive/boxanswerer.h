#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class QPointingDevice;

namespace volmik
{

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
// An assistive press is an assistive technology's whole part: it finds the box among the
// application's top-level windows, reads its title and its text through the accessible
// interfaces, and presses OK by its action.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QList<Close> ways = {}, QPointingDevice *touchScreen = nullptr);

    // Once `ways` are used up, answers every further box this way instead of closing it.
    void answerEveryBoxWith(Close way) { always_ = way; }

    QList<SeenBox> seen;
    // The texts of the boxes seen, in order, and their titles.
    QStringList texts() const;
    QStringList titles() const;

private:
    void poll();
    void pollAssistive();

    QList<Close> ways_;
    std::optional<Close> always_;
    QPointingDevice *touchScreen_;
    QTimer timer_;
    int waited_ = 0;
    QAccessible::Id answered_ = 0; // the box whose OK the assistive technology pressed
};

} // namespace volmik
