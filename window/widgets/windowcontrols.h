#pragma once

#include <array>
#include <cstddef>

class QGroupBox;
class QProgressBar;
class QWidget;

namespace volmik
{

class Button;
class Disc;
class ImageBox;
class Label;
class LevelButton;
class TrackBar;

// The game window's controls, under the names the game and its tests know them by, in the order
// the window makes them: each lies over those made before it. The window holds them; what reads
// the window, its accessibility and the tests, refers to them here rather than keep copies.
struct WindowControls {
    ImageBox *dg3 = nullptr;
    ImageBox *g01 = nullptr, *g02 = nullptr, *g03 = nullptr, *g04 = nullptr, *g05 = nullptr,
             *g06 = nullptr;
    ImageBox *dg2 = nullptr, *dg1 = nullptr;
    Label *welcome = nullptr;
    ImageBox *pt = nullptr;
    Label *consigne = nullptr, *indic = nullptr, *deno = nullptr, *nume = nullptr, *trait = nullptr;
    Label *l01 = nullptr, *l02 = nullptr, *l03 = nullptr, *l04 = nullptr, *l05 = nullptr,
          *l06 = nullptr;
    Label *Label1 = nullptr;
    ImageBox *pt2 = nullptr;
    Disc *preciz = nullptr;
    Label *Label2 = nullptr;
    QGroupBox *asklevel = nullptr;
    LevelButton *level1 = nullptr, *level2 = nullptr, *level3 = nullptr;
    Button *depart = nullptr;
    TrackBar *potard = nullptr;
    Button *valid = nullptr, *ok = nullptr;
    QProgressBar *jarre = nullptr;
    Button *Button1 = nullptr;
};

inline constexpr std::size_t controlCount = 36;
static_assert(sizeof(WindowControls) == controlCount * sizeof(QWidget *),
              "every control is counted, and listed by inOrder");

// Every control, in the order above.
std::array<QWidget *, controlCount> inOrder(const WindowControls &c);

} // namespace volmik
