#pragma once

#include "windowcontrols.h"

#include <QObject>

class QScrollArea;

namespace volmik
{

class Game;

// What a screen reader reads of the game's window: its controls and the game they show. The
// window makes one once every control exists; it lives with the window, where the readers of
// single controls find it.
class ReadableWindow : public QObject
{
    Q_OBJECT
public:
    ReadableWindow(QWidget *window, const WindowControls &controls, const Game &game,
                   QScrollArea *scroll);

    // The one of the window of `control`, if that window has one.
    static ReadableWindow *of(const QWidget *control);

    const WindowControls &controls() const { return controls_; }
    const Game &game() const { return game_; }
    QScrollArea *scrollArea() const { return scroll_; }
    QWidget *canvas() const;

private:
    const WindowControls &controls_;
    const Game &game_;
    QScrollArea *scroll_;
};

} // namespace volmik
