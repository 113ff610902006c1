#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace volmik
{

// Whether a control of the window may act on the game now: it is shown (it and every parent
// visible), enabled, its window is not blocked by a modal message box, and no other action of
// the window is under way. Every way in asks here: mouse, keys, touch, assistive technologies,
// QAbstractButton::click() and synthetic events alike.
bool mayAct(const QWidget *control);

// Holds the gate shut for everything else while one action of the window runs to its end.
class Acting
{
public:
    Acting();
    ~Acting();
    Acting(const Acting &) = delete;
    Acting &operator=(const Acting &) = delete;
};

// Drops input meant for a control of `canvas` that may not act now before the control sees
// it, so that a hidden slider keeps its position and a hidden button is never pressed. It
// guards every widget on the canvas, those made later too.
class Gate : public QObject
{
    Q_OBJECT
public:
    explicit Gate(QWidget *canvas);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *canvas_;
};

// Input that could make a control act: presses, releases, moves, keys, wheel, touch.
bool isInput(const QEvent *event);

} // namespace volmik
