#pragma once

// What a pupil reads off the real window: the fraction and the line, the level buttons, where
// the style draws the parts of the slider.

#include "controls.h"
#include "jeu.h"

#include <QLabel>
#include <QRect>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <array>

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

// The buttons of levels 1 to 3, in that order.
inline std::array<LevelButton *, 3> levelButtons(const Tfm &window)
{
    return {window.level1, window.level2, window.level3};
}

// The button of level 1, 2 or 3.
inline LevelButton *levelButton(const Tfm &window, int level)
{
    return levelButtons(window)[level - 1];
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

} // namespace volmik
