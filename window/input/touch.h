#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QEventPoint;
class QScrollArea;
class QTouchEvent;
class QWidget;

namespace volmik
{

class TrackBar;

// What a finger does on the game. A finger that goes down on point A, on the slider or on the
// band around them takes hold of the thumb where it is and moves it as far as the finger moves,
// as a mouse drag of the thumb does. Anywhere else Qt makes a click of a tap; a touch that the
// system cancels clicks nothing.
class Touch : public QObject
{
    Q_OBJECT
public:
    // How far around the slider a finger still takes hold of it: a fingertip's width.
    static constexpr int reach = 20;

    // For the game's `window`, whose `scroll` area shows the canvas where `slider` moves
    // `point`. It must watch the touches of every window of the program (an application-wide
    // filter): the box's OK must not click either when its touch is cancelled.
    Touch(QWidget *window, QScrollArea *scroll, TrackBar *slider, QWidget *point);

    // Where a finger takes hold of point A, in the canvas's coordinates.
    QRect band() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onGameWindow(QTouchEvent &event);
    bool inBand(const QEventPoint &point) const;
    bool canDrag() const;
    void take(const QEventPoint &point);
    void follow(const QTouchEvent &event);
    void letGo(bool report);
    void releaseButtons();
    bool isLetGo(const QObject *o) const;

    QWidget *window_;
    QScrollArea *scroll_;
    TrackBar *slider_;
    QWidget *point_;
    bool owned_ = false; // the running touch sequence began on the band: Qt makes no clicks of it
    int finger_ = -1;    // the finger that holds the thumb, -1 when none does
    qreal fromX_ = 0;    // where that finger went down, in window pixels
    int fromValue_ = 0;  // the slider's position then
    // Buttons pressed by a tap that was cancelled, until the mouse Qt made of it is released.
    QList<QPointer<QObject>> letGo_;
};

} // namespace volmik
