#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace volmik
{

class FrameWatch;

// Gives a top-level window, when it is neither maximized nor minimized, its designed outer
// frame: place and size. The frame a window manager adds is known only once the window is
// shown, so the client area is fitted to it then, the first time the window is restored.
class RestoredFrame : public QObject
{
    Q_OBJECT
public:
    RestoredFrame(QWidget *window, const QRect &frame);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QWidget *window_;
    QRect frame_;
    FrameWatch *watch_;
    int fits_ = 0; // how often the client area was fitted; a window manager may refuse
    bool done_ = false;
};

// Shows the window maximized. Where no window manager runs to do it (an X session started
// without one, as kiosks and thin clients are), the window takes the whole screen itself.
void showMaximized(QWidget *window);

} // namespace volmik
