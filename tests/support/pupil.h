#pragma once

// What a pupil reads off the real window, for the window tests and the tools that play it.

#include "controls.h"
#include "jeu.h"

#include <QRect>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace volmik
{

// The fraction on screen and the unit of the line.
struct Reading {
    int numerator = 0;
    int denominator = 0;
    int unit = 0; // the distance between the marks of 0 and 1

    // Where the answer lies, in slider positions; the denominator must be positive.
    int answer() const { return numerator * unit / denominator; }
};

inline Reading readScreen(const Tfm &window)
{
    return {window.nume->text().toInt(), window.deno->text().toInt(),
            window.l02->x() - window.l01->x()};
}

struct SliderAccess : QSlider {
    using QSlider::initStyleOption;
};

// Where the style draws a part of the slider (its thumb, its groove), in the slider's
// coordinates.
inline QRect sliderPart(const QSlider *slider, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    (slider->*(&SliderAccess::initStyleOption))(&option);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

// Moves point A to `aim` as a pupil does: drags the thumb by the distance through the window,
// then steps with the arrow keys the rest of the way. True when the slider stands at `aim`.
bool dragThenStep(Tfm &window, int aim);

} // namespace volmik
