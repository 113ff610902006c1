/*
 * Holds references, not copies, of the window's controls and game, so both must outlive it;
 * parented to the window, it is found from any control through that control's top-level window.
 */
#include "readablewindow.h"

#include <QScrollArea>

namespace volmik
{

ReadableWindow::ReadableWindow(QWidget *window, const WindowControls &controls, const Game &game,
                               QScrollArea *scroll)
    : QObject(window), controls_(controls), game_(game), scroll_(scroll)
{
}

ReadableWindow *ReadableWindow::of(const QWidget *control)
{
    // Only the top-level window's direct children are searched, so this returns null when the
    // window has none.
    return control->window()->findChild<ReadableWindow *>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget *ReadableWindow::canvas() const
{
    return scroll_->widget();
}

} // namespace volmik
