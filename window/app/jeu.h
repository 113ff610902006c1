#pragma once

#include "game.h"
#include "random.h"
#include "windowops.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QProgressBar;
class QScrollArea;

namespace volmik
{

class Button;
class Disc;
class ImageBox;
class Label;
class LevelButton;
class ReadableWindow;
class TrackBar;

// The game's one window. Its controls lie on a canvas that scrolls when the window is smaller
// than they need, so the positions the game sets stay counted from the canvas corner.
class Tfm : public QWidget, public WindowOps
{
    Q_OBJECT
public:
    explicit Tfm(QWidget *parent = nullptr);
    ~Tfm() override;

    // The controls, under the names the game and its tests know them by.
    ImageBox *dg3, *g01, *g02, *g03, *g04, *g05, *g06, *dg2, *dg1;
    QGroupBox *asklevel;
    LevelButton *level1, *level2, *level3;
    Label *welcome;
    Button *depart;
    TrackBar *potard;
    ImageBox *pt;
    Button *valid, *ok;
    Label *consigne, *indic, *deno, *nume, *trait;
    Label *l01, *l02, *l03, *l04, *l05, *l06;
    Label *Label1;
    ImageBox *pt2;
    Disc *preciz;
    QProgressBar *jarre;
    Label *Label2;
    Button *Button1;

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
    ReadableWindow *readableWindow();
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
