#pragma once

#include "numberline.h"
#include "windowops.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace volmik
{

// A label that sizes itself to its text and grows to the right, one line 23 pixels tall.
class Label : public QLabel
{
    Q_OBJECT
public:
    static constexpr int lineHeight = 23;

    Label(const QString &text, QWidget *parent);
    // Shows the text and fits the label to it, keeping its left.
    void setCaption(const QString &text);

Q_SIGNALS:
    // The caption was set and the label fitted to it, the same text again too.
    void captionSet();
};

// A push button that also clicks on Enter while it has the focus, as Space does.
class Button : public QPushButton
{
    Q_OBJECT
public:
    Button(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A level button: reached by Tab, chosen by a click, Space or Enter. It reports only when it
// turns from unchecked to checked; the game unchecks it again at once.
class LevelButton : public QRadioButton
{
    Q_OBJECT
public:
    LevelButton(const QString &text, QWidget *parent);

    // Asked before the button turns checked, whoever clicks it: whether it may act now.
    using MayAct = bool (*)(const QWidget *control);
    void guardWith(MayAct mayAct) { mayAct_ = mayAct; }

Q_SIGNALS:
    void chosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    // A button that may not act now stays unchecked, whoever clicks it.
    void nextCheckState() override;

private:
    MayAct mayAct_ = nullptr;
};

// The slider that moves point A. It reports its position at each move and once more, unchanged,
// at the end of each drag, click or key press.
class TrackBar : public QSlider
{
    Q_OBJECT
public:
    explicit TrackBar(QWidget *parent);

    // Lets go of a thumb held other than by the mouse, reporting once more as a drag's end does.
    void endDrag();
    // The distance between two graduations of the line shown: "+" (or "=", its key without
    // Shift) and "-" move by it.
    void setGraduation(int step) { graduation_ = step; }
    // Moves to the next graduation (`up`) or back to the one before, as "+" and "-" do, and
    // reports once more as the end of a key press does; says `stopped` when none is there.
    void stepGraduation(bool up);

Q_SIGNALS:
    void reported(int position);
    // A move was asked for that the end of the line or its last graduation forbids.
    void stopped(bool atStart);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // A move repaints the thumb's old and new places only, not the whole groove: on a remote
    // display every repainted pixel crosses the network.
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;
    // The keyboard's focus shows on the thumb alone, which is all that a change of it repaints.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The mouse passing over it changes nothing of its look, so it repaints nothing.
    bool event(QEvent *event) override;

private:
    // What a repaint of the thumb covers: its rectangle, on every device pixel it touches.
    QRect thumb() const;
    int graduationTarget(bool up) const;

    int graduation_ = 0;
    QRect painted_; // where the thumb was last drawn, or is about to be
};

// The precision disc: a circle with a one-pixel black outline, filled with the colour of its
// verdict. It keeps the verdict, so that what it says to a screen reader comes from the same
// place as what it paints.
class Disc : public QWidget
{
    Q_OBJECT
public:
    explicit Disc(QWidget *parent);

    DiscColour verdict() const { return verdict_; }
    // Takes the verdict on point A's place, given again after each of its moves.
    void setVerdict(DiscColour verdict);
    // Pure green (clLime) or pure red (clRed).
    QColor colour() const;

Q_SIGNALS:
    // A verdict was given, the same as before too: point A may have moved.
    void judged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DiscColour verdict_ = DiscColour::red;
};

} // namespace volmik
