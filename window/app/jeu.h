#pragma once

#include "game.h"
#include "random.h"
#include "windowcontrols.h"
#include "windowops.h"

#include <QWidget>
#include <array>

class QScrollArea;

namespace volmik
{

class ImageBox;
class Label;
class ReadableWindow;

// The game's one window. Its controls (windowcontrols.h) lie on a canvas that scrolls when the
// window is smaller than they need, so the positions the game sets stay counted from the canvas
// corner.
class Tfm : public QWidget, public WindowOps, public WindowControls
{
    Q_OBJECT
public:
    explicit Tfm(QWidget *parent = nullptr);
    ~Tfm() override;

    void level1Click();
    void level2Click();
    void level3Click();
    void departClick();
    void FormCreate();
    void potardChange();
    void validClick();
    void okClick();
    void Button1Click();

    // WindowOps
    void showMark(int k, int left, bool shown) override;
    void showLevelChoice(bool shown) override;
    void showQuestionPanel(bool shown) override;
    void showPlacementPanel(bool shown) override;
    void setShown(Control control, bool shown) override;
    void moveMarker(Marker marker, int left) override;
    void setCaption(Caption caption, int number) override;
    void setDisc(DiscColour colour) override;
    void setGauge(int score) override;
    void uncheckLevel(int level) override;
    void showMessage(const std::string &text) override;

    const Game &game() const { return game_; }
    QWidget *canvas() const { return canvas_; }
    QScrollArea *scrollArea() const { return scroll_; }
    // Where the canvas must reach for every visible control; the window scrolls below it.
    QSize extent() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Shows one of the game's messages and returns once the pupil has closed it: a modal box.
    virtual void tellPupil(const QString &text);
    // Draws the series from this seed from now on, not from the clock's: a run replayed.
    void seedRandom(unsigned seed) { random_.seed(seed); }

private:
    // Runs one handler's action, when its control may act now (see gate.h).
    template<class Action> void act(const QWidget *control, Action action);
    void createControls();
    void installFilters();
    void setControlShown(QWidget *control, bool shown);
    // Gives the keyboard to the first shown control when the game left it nowhere.
    void keepFocusInside();
    void updateExtent();
    QWidget *control(Control c) const;

    struct Mark {
        Label *label = nullptr;
        ImageBox *bar = nullptr;
    };

    QScrollArea *scroll_ = nullptr;
    QWidget *canvas_ = nullptr;
    std::array<Mark, markCount> marks{}; // pair k at index k - 1
    ClockRandom random_;
    Game game_;
    ReadableWindow *readable_ = nullptr;
};

} // namespace volmik
