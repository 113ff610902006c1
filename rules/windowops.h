#pragma once

#include <string>

namespace volmik
{

// Controls the game shows or hides one at a time.
enum class Control { welcome, depart, dg1, dg2, dg3, valid, ok, pt2 };

// The two point pictures that move along the line.
enum class Marker { pt, pt2 };

// The two labels that write the fraction asked.
enum class Caption { deno, nume };

enum class DiscColour { lime, red };

// Everything the game changes on screen goes through these operations, in the order the
// game calls them. The window carries them out on its controls; tests record them.
class WindowOps
{
public:
    virtual ~WindowOps() = default;

    // Mark pair k (1 to 6): label then bar shown or hidden; when shown, both moved to left.
    virtual void showMark(int k, int left, bool shown) = 0;
    // The level choice, and the start button in the opposite state.
    virtual void showLevelChoice(bool shown) = 0;
    virtual void showQuestionPanel(bool shown) = 0;
    virtual void showPlacementPanel(bool shown) = 0;
    virtual void setShown(Control control, bool shown) = 0;
    virtual void moveMarker(Marker marker, int left) = 0;
    virtual void setCaption(Caption caption, int number) = 0;
    virtual void setDisc(DiscColour colour) = 0;
    virtual void setGauge(int score) = 0;     // 0 <= score <= 10
    virtual void uncheckLevel(int level) = 0; // 1 <= level <= 3
    // Modal: returns once the pupil has closed the box. Text in UTF-8.
    virtual void showMessage(const std::string &text) = 0;
};

} // namespace volmik
