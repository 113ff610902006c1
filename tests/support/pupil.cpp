/*
 * Moves the point-A slider as a pupil does: a mouse drag through the window's own handle, then
 * arrow keys for whatever gap the drag left.
 */
#include "pupil.h"

#include <QTest>
#include <QWindow>

namespace volmik
{

bool dragThenStep(Tfm &window, int aim)
{
    QWindow *handle = window.windowHandle();
    TrackBar *slider = window.potard;
    const QPoint from =
        slider->mapTo(&window, sliderPart(slider, QStyle::SC_SliderHandle).center());
    // The drag covers as many pixels as there are slider positions between the value and the aim.
    const QPoint to = from + QPoint(aim - slider->value(), 0);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, (from + to) / 2);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    // At most 20 key presses, so a drag that lands further off leaves the function returning
    // false.
    for (int n = 0; n < 20 && slider->value() != aim; ++n)
        QTest::keyClick(handle, slider->value() < aim ? Qt::Key_Right : Qt::Key_Left);
    return slider->value() == aim;
}

} // namespace volmik
