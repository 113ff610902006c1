/*
 * Checks the window that a Pupil drives against a design table of its canvas controls. Each row is
 * compared with the live widget: its class, position, size, visibility, text, Tab focus,
 * background fill, picture, tool tip and font. Other tests cover the stacking order, the window's
 * title, size and font, and the starting settings of the slider, gauge, disc and buttons. They
 * also cover where the level buttons sit, the Tab chain, whether the fraction bar covers the
 * numerator, and the scroll ranges. init builds a fresh Pupil for every test function and data
 * row, and cleanup destroys it, so no state carries from one test to the next.
 */
#include "controls.h"
#include "expected.h"
#include "imagebox.h"
#include "jeu.h"
#include "pictures.h"
#include "pupil.h"
#include "reading.h"
#include "screens.h"
#include "step.h"

#include <QApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace volmik;

namespace
{

// The widget class a design row expects, which hasRole checks with qobject_cast.
enum class Role { image, label, disc, group, level, button, slider, gauge };
// The generated image an ImageBox row should hold. Rows for other widgets use none.
enum class Picture { none, line1, line2, line3, bar, marker, correction };

// One canvas control as designed. left, top, width and height form its expected geometry, but the
// width and height go unused when sizedToText is set.
struct Design {
    const char *sentence;
    const char *name;
    Role role;
    int left, top, width, height;
    bool shown;
    const char *text;
    bool sizedToText; // a label whose width is the advance of its text, 23 tall
    // Compared with the Qt::TabFocus bit of the widget's focus policy.
    bool tabReachable;
    // Compared with autoFillBackground(). trait's false is what lets the numerator beneath it show
    // through.
    bool fillsBackground;
    Picture picture;
    // An empty string means that the widget must have no tool tip.
    const char *toolTip;
};

// These are UTF-8 literals with accented letters, so the data rows convert them with
// QString::fromUtf8.
const char *const welcomeText =
    "Bienvenue dans VOLMIK. Vous devez placer des quotients sur une droite graduée. Choisissez "
    "votre niveau de difficulté puis cliquez sur Nouvelle série. Vous aurez 10 quotients à "
    "placer, chaque quotient bien placé rapporte 1 point.";
const char *const potardTip = "Vous pouvez déplacer le curseur avec la souris (maintenez le clic "
                              "gauche) ou avec les touches CTRL flèches droites et gauches.";
const char *const precizTip = "Quand le disque est vert, vous pouvez valider votre réponse";

using R = Role;
using P = Picture;

// In creation order, which is the painting order.
const Design controls[] = {
    // clang-format off
    // sentence                                        name        role       left  top  width height shown text  sizedToText tab  fills  picture       tool tip
    {"dg3, the level 3 line, lies under everything", "dg3",      R::image,  72,  344, 905, 25,  false, "",  false, false, false, P::line3,      ""},
    {"g01 is the bar of the whole number 0",         "g01",      R::image,  69,  328, 9,   41,  false, "",  false, false, false, P::bar,        ""},
    {"g02 is the bar of the whole number 1",         "g02",      R::image,  311, 328, 9,   41,  false, "",  false, false, false, P::bar,        ""},
    {"g03 is the bar of the whole number 2",         "g03",      R::image,  551, 328, 9,   41,  false, "",  false, false, false, P::bar,        ""},
    {"g04 is the bar of the whole number 3",         "g04",      R::image,  631, 328, 9,   41,  false, "",  false, false, false, P::bar,        ""},
    {"g05 is the bar of the whole number 4",         "g05",      R::image,  904, 328, 9,   41,  false, "",  false, false, false, P::bar,        ""},
    {"g06 is the bar of the whole number 5",         "g06",      R::image,  984, 328, 9,   41,  false, "",  false, false, false, P::bar,        ""},
    {"dg2 is the level 2 line",                      "dg2",      R::image,  71,  344, 905, 25,  false, "",  false, false, false, P::line2,      ""},
    {"dg1 is the level 1 line",                      "dg1",      R::image,  71,  344, 905, 25,  false, "",  false, false, false, P::line1,      ""},
    {"welcome wraps its text on two lines",          "welcome",  R::label,  56,  16,  869, 46,  true,  welcomeText, false, false, true, P::none, ""},
    {"pt, the point marker, waits at position 0",    "pt",       R::image,  62,  343, 25,  57,  false, "",  false, false, false, P::marker,     ""},
    {"consigne asks for the point to be placed",     "consigne", R::label,  56,  232, 388, 23,  false, "Placez le point A de façon à ce que son abscisse soit :", true, false, true, P::none, ""},
    {"indic tells how to move the point",            "indic",    R::label,  56,  584, 598, 23,  false, "(utilisez la barre de progression pour changer la position de A de droite à gauche)", true, false, true, P::none, ""},
    {"deno starts empty",                            "deno",     R::label,  464, 248, 5,   23,  false, "",  false, false, true,  P::none,       ""},
    {"nume starts empty",                            "nume",     R::label,  464, 216, 5,   23,  false, "",  false, false, true,  P::none,       ""},
    {"trait draws the fraction bar without a ground", "trait",   R::label,  456, 224, 40,  23,  false, "____", true, false, false, P::none,      ""},
    {"l01 shows the whole number 0",                 "l01",      R::label,  64,  296, 10,  23,  false, "0", true,  false, true,  P::none,       ""},
    {"l02 shows the whole number 1",                 "l02",      R::label,  88,  296, 7,   23,  false, "1", true,  false, true,  P::none,       ""},
    {"l03 shows the whole number 2",                 "l03",      R::label,  112, 296, 10,  23,  false, "2", true,  false, true,  P::none,       ""},
    {"l04 shows the whole number 3",                 "l04",      R::label,  136, 296, 10,  23,  false, "3", true,  false, true,  P::none,       ""},
    {"l05 shows the whole number 4",                 "l05",      R::label,  160, 296, 10,  23,  false, "4", true,  false, true,  P::none,       ""},
    {"l06 shows the whole number 5",                 "l06",      R::label,  184, 296, 10,  23,  false, "5", true,  false, true,  P::none,       ""},
    {"Label1 names the disc and ends with a blank",  "Label1",   R::label,  440, 428, 70,  23,  false, "Précision ", true, false, true, P::none, ""},
    {"pt2, the correction marker, waits unseen",     "pt2",      R::image,  30,  343, 25,  57,  false, "",  false, false, false, P::correction, ""},
    {"preciz, the disc, explains itself in a tip",   "preciz",   R::disc,   528, 428, 25,  25,  false, "",  false, false, false, P::none,       precizTip},
    {"Label2 names the gauge",                       "Label2",   R::label,  640, 264, 85,  23,  false, "Votre score", true, false, true, P::none, ""},
    {"asklevel frames the level choice",             "asklevel", R::group,  56,  80,  337, 121, true,  "Choisissez votre niveau", false, false, false, P::none, ""},
    {"level1 offers halves and thirds",              "level1",   R::level,  64,  112, 281, 25,  true,  "Niveau 1 : unité partagée en 2 ou 3", false, true, false, P::none, ""},
    {"level2 offers quarters, fifths and sixths",    "level2",   R::level,  64,  136, 297, 25,  true,  "Niveau 2 : unité partagée en 4, 5 ou 6", false, true, false, P::none, ""},
    {"level3 offers eighths, tenths and twelfths",   "level3",   R::level,  64,  160, 313, 25,  true,  "Niveau 3 : unité partagée en 8, 10 ou 12", false, true, false, P::none, ""},
    {"depart waits for a level",                     "depart",   R::button, 424, 112, 121, 33,  false, "Nouvelle série", false, true, false, P::none, ""},
    {"potard, the slider, explains itself in a tip", "potard",   R::slider, 72,  400, 913, 9,   false, "",  false, true,  false, P::none,       potardTip},
    {"valid waits for a series",                     "valid",    R::button, 440, 472, 113, 33,  false, "Valider", false, true, false, P::none,  ""},
    {"ok lies over valid",                           "ok",       R::button, 440, 472, 113, 33,  false, "OK", false, true,  false, P::none,       ""},
    {"jarre, the gauge, stays out of the Tab chain", "jarre",    R::gauge,  736, 120, 153, 169, false, "",  false, false, false, P::none,       ""},
    {"Button1 quits",                                "Button1",  R::button, 752, 480, 121, 33,  true,  "Quitter", false, true, false, P::none,  ""},
    // clang-format on
};

// The cast's pointer converts to bool, so a failed cast means the class is wrong. The final return
// only covers a value outside the enum.
bool hasRole(QWidget *w, Role role)
{
    switch (role) {
    case Role::image:
        return qobject_cast<ImageBox *>(w);
    case Role::label:
        return qobject_cast<Label *>(w);
    case Role::disc:
        return qobject_cast<Disc *>(w);
    case Role::group:
        return qobject_cast<QGroupBox *>(w);
    case Role::level:
        return qobject_cast<LevelButton *>(w);
    case Role::button:
        return qobject_cast<Button *>(w);
    case Role::slider:
        return qobject_cast<TrackBar *>(w);
    case Role::gauge:
        return qobject_cast<QProgressBar *>(w);
    }
    return false;
}

// A widget of any other class gives an empty string, so its row must list empty text.
QString textOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    return {};
}

// Maps each Picture to the generator from pictures.h that the ImageBox should hold. none gives a
// null image.
QImage pictureOf(Picture picture)
{
    switch (picture) {
    case Picture::none:
        return {};
    case Picture::line1:
        return graduatedLine(1);
    case Picture::line2:
        return graduatedLine(2);
    case Picture::line3:
        return graduatedLine(3);
    case Picture::bar:
        return markBar();
    case Picture::marker:
        return pointMarker();
    case Picture::correction:
        return correctionMarker();
    }
    return {};
}

// Returns the canvas's widget children in the order of its children list, which Qt keeps in
// stacking order. Non-widget children are skipped.
QList<QWidget *> canvasWidgets(const Tfm &window)
{
    QList<QWidget *> widgets;
    for (QObject *child : window.canvas()->children())
        if (child->isWidgetType())
            widgets << static_cast<QWidget *>(child);
    return widgets;
}

// The text is drawn in a comic font, not merely asked for one: fonts-comic-neue, which
// tools/deps installs, serves "Comic Neue" for "Comic Sans MS".
void drawnInAComicFont(const QWidget *w)
{
    // QFontInfo reports the family that was actually matched, whereas font().family() only echoes
    // the family that was requested.
    const QString drawn = QFontInfo(w->font()).family();
    QVERIFY2(drawn == QStringLiteral("Comic Neue") || drawn == QStringLiteral("Comic Sans MS"),
             qPrintable(w->objectName() + QStringLiteral(" is drawn in ") + drawn +
                        QStringLiteral(", not in a comic font: install fonts-comic-neue "
                                       "(bash tools/deps)")));
}

} // namespace

// Needed so that Role and Picture can be used as QTest columns and read with QFETCH.
Q_DECLARE_METATYPE(Role)
Q_DECLARE_METATYPE(Picture)

class TestLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so each one starts from an unshown
    // window.
    void init();
    void cleanup();

    void everyControlOpensAsDesigned_data();
    void everyControlOpensAsDesigned();
    void theControlsAreStackedInCreationOrder();
    void theWindowIsTitledVolmikInComicSans();
    void theStandardControlsStartAtTheirDesignedSettings();
    void theLevelButtonsStandAloneBesideTheirFrame();
    void tabGoesThroughTheLevelsToQuitFromTheStart();
    void theFractionBarLeavesTheNumeratorWhole();
    void theWelcomeScreenScrollsToItsFarthestControls();
    void aScrolledSeriesKeepsThePositionsCountedFromTheCanvas_data();
    void aScrolledSeriesKeepsThePositionsCountedFromTheCanvas();

private:
    // Shows the window at its normal size and waits until it can take the keyboard.
    void showWindow();

    // Owns the window under test for the length of one test.
    std::unique_ptr<Pupil> pupil_;
    // A non-owning alias for pupil_->window.
    Tfm *window = nullptr;
};

void TestLayout::init()
{
    // The window at its own size: the layout is what it shows.
    pupil_ = std::make_unique<Pupil>(nullptr, QSize());
    // window points into pupil_, so it stays valid only until cleanup resets pupil_.
    window = &pupil_->window;
}

void TestLayout::cleanup()
{
    // Destroying the Pupil destroys its window, so the pointer is cleared right after.
    pupil_.reset();
    window = nullptr;
}

void TestLayout::showWindow()
{
    STEP(pupil_->start());
}

// Builds one row per entry in controls, named by its sentence. Names become QString with
// fromLatin1, and texts and tips with fromUtf8.
void TestLayout::everyControlOpensAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Role>("role");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sizedToText");
    QTest::addColumn<bool>("tabReachable");
    QTest::addColumn<bool>("fillsBackground");
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<QString>("toolTip");
    for (const Design &c : controls)
        QTest::newRow(c.sentence) << QString::fromLatin1(c.name) << c.role
                                  << QRect(c.left, c.top, c.width, c.height) << c.shown
                                  << QString::fromUtf8(c.text) << c.sizedToText << c.tabReachable
                                  << c.fillsBackground << c.picture << QString::fromUtf8(c.toolTip);
}

void TestLayout::everyControlOpensAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(Role, role);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(bool, sizedToText);
    QFETCH(bool, tabReachable);
    QFETCH(bool, fillsBackground);
    QFETCH(Picture, picture);
    QFETCH(QString, toolTip);
    // The window is shown first, because isVisible() is only true for a widget on a shown window.
    showWindow();

    // The control must be a direct child of the canvas, so a widget nested in a frame would not be
    // found.
    auto *w = window->canvas()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY2(w, qPrintable(name + QStringLiteral(" is not on the canvas")));
    QVERIFY(hasRole(w, role));
    QCOMPARE(w->pos(), geometry.topLeft());
    // Uses the widget's own font. For trait, the checked width is the advance of "____", not the
    // 40 in its row.
    if (sizedToText)
        QCOMPARE(w->size(), QSize(QFontMetrics(w->font()).horizontalAdvance(text), 23));
    else
        QCOMPARE(w->size(), geometry.size());
    QCOMPARE(w->isVisible(), shown);
    QCOMPARE(textOf(w), text);
    // Any focus policy that includes Tab focus counts, for example StrongFocus.
    QCOMPARE(bool(w->focusPolicy() & Qt::TabFocus), tabReachable);
    QCOMPARE(w->autoFillBackground(), fillsBackground);
    QCOMPARE(w->toolTip(), toolTip);
    // Checks the requested family. The next step checks the family actually drawn, and the one
    // after checks the pixel size.
    QCOMPARE(w->font().family(), QStringLiteral("Comic Sans MS"));
    STEP(drawnInAComicFont(w));
    QCOMPARE(w->font().pixelSize(), 16);
    // Only image boxes carry a picture, so rows of other roles leave their picture unchecked.
    if (auto *box = qobject_cast<ImageBox *>(w))
        QCOMPARE(box->picture(), pictureOf(picture));
}

// Any extra widget child of the canvas, or any raise or lower that moves a control, breaks the
// equality with the table order.
void TestLayout::theControlsAreStackedInCreationOrder()
{
    QStringList expected;
    for (const Design &c : controls)
        expected << QString::fromLatin1(c.name);
    QStringList actual;
    for (QWidget *w : canvasWidgets(*window))
        actual << w->objectName();
    QCOMPARE(actual, expected);
}

void TestLayout::theWindowIsTitledVolmikInComicSans()
{
    // The size is checked both before and after showing, so showing must not resize the window.
    QCOMPARE(window->size(), QSize(696, 480));
    showWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("VOLMIK"));
    QCOMPARE(window->font().family(), QStringLiteral("Comic Sans MS"));
    STEP(drawnInAComicFont(window));
    QCOMPARE(window->font().pixelSize(), 16);
    QCOMPARE(window->font().weight(), QFont::Normal);
    QCOMPARE(window->font().style(), QFont::StyleNormal);
    QCOMPARE(window->size(), QSize(696, 480));
    QVERIFY(window->toolTip().isEmpty());
    // A line of the window's font must fit the 23 pixels every label is given.
    QVERIFY(QFontMetrics(window->font()).height() <= 23);
}

void TestLayout::theStandardControlsStartAtTheirDesignedSettings()
{
    // The range 0 to 900 bounds the positions used by the scrolling test below, up to position
    // 900.
    TrackBar *potard = window->potard;
    QCOMPARE(potard->orientation(), Qt::Horizontal);
    QCOMPARE(potard->minimum(), 0);
    QCOMPARE(potard->maximum(), 900);
    QCOMPARE(potard->value(), 0);
    QCOMPARE(potard->singleStep(), 1);
    QCOMPARE(potard->pageStep(), 2);
    QCOMPARE(potard->tickPosition(), QSlider::TicksBelow);

    QProgressBar *jarre = window->jarre;
    QCOMPARE(jarre->orientation(), Qt::Vertical);
    QCOMPARE(jarre->minimum(), 0);
    QCOMPARE(jarre->maximum(), 10);
    QCOMPARE(jarre->value(), 0);

    // The disc starts red. Its tip says the answer can be checked once it turns green.
    QCOMPARE(window->preciz->colour(), QColor(255, 0, 0));
    for (LevelButton *level : levelButtons(*window))
        QVERIFY(!level->isChecked());
    // No button is default or auto-default, so pressing Enter triggers none of them.
    for (Button *button : {window->depart, window->valid, window->ok, window->Button1}) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void TestLayout::theLevelButtonsStandAloneBesideTheirFrame()
{
    // The level buttons are not auto-exclusive. They are children of the canvas and lie within the
    // frame's rectangle. They come later in the children list than the frame, so they are painted
    // on top of it.
    for (LevelButton *level : levelButtons(*window)) {
        QVERIFY(!level->autoExclusive());
        QCOMPARE(level->parentWidget(), window->canvas());
        QVERIFY(!window->asklevel->isAncestorOf(level));
        // Inside the frame, above it.
        QVERIFY(window->asklevel->geometry().contains(level->geometry()));
        QVERIFY(canvasWidgets(*window).indexOf(level) >
                canvasWidgets(*window).indexOf(window->asklevel));
    }
    // This confirms that the frame holds no buttons of its own.
    QVERIFY(window->asklevel->findChildren<QAbstractButton *>().isEmpty());
}

void TestLayout::tabGoesThroughTheLevelsToQuitFromTheStart()
{
    showWindow();
    // QTRY_COMPARE waits for the first focus to land after the window is shown.
    QTRY_COMPARE(QApplication::focusWidget(), window->level1);
    // depart, valid, ok and potard start hidden, and jarre lacks Tab focus. So Tab goes through
    // level2, level3 and Button1, then wraps back to level1.
    const QList<QWidget *> chain{window->level2, window->level3, window->Button1, window->level1};
    for (QWidget *next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // No message was raised along the way, and the window is still open.
    QVERIFY(pupil_->messages.isEmpty());
    QVERIFY(window->isVisible());
}

void TestLayout::theFractionBarLeavesTheNumeratorWhole()
{
    showWindow();
    // A series started as a pupil would, with the mouse.
    STEP(pupil_->bringTo(Screen::answering, 2, Hand::mouse));
    QVERIFY(pupil_->messages.isEmpty());
    Label *nume = window->nume;
    Label *trait = window->trait;
    QVERIFY(trait->isVisible());
    QVERIFY(!nume->text().isEmpty());
    QVERIFY(trait->geometry().intersects(nume->geometry()));

    // Only the overlap of the two labels is inspected.
    const QRect shared = trait->geometry() & nume->geometry();
    trait->hide();
    // Both grabs are converted to RGB32, so their pixel values can be compared directly.
    const QImage alone = window->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    trait->show();
    const QImage under = window->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // Pixels of the numerator's background colour count as empty, and every other pixel counts as
    // ink.
    const QRgb ground = nume->palette().color(nume->backgroundRole()).rgb();
    int ink = 0;
    for (int y = shared.top(); y <= shared.bottom(); ++y)
        for (int x = shared.left(); x <= shared.right(); ++x) {
            // Background pixels are skipped, since the bar may draw over them.
            if (alone.pixel(x, y) == ground)
                continue;
            ++ink;
            QVERIFY2(
                under.pixel(x, y) == alone.pixel(x, y),
                qPrintable(QStringLiteral("the numerator lost its pixel (%1, %2)").arg(x).arg(y)));
        }
    // This guards against an empty pass in which the overlap held no numerator pixels at all.
    QVERIFY2(ink > 0, "the numerator has no ink where the fraction bar lies");
}

void TestLayout::theWelcomeScreenScrollsToItsFarthestControls()
{
    showWindow();
    QCOMPARE(window->size(), QSize(696, 480));
    // 925 is welcome's right edge (56 + 869), and 513 is Button1's bottom edge (480 + 33).
    QCOMPARE(window->extent(), QSize(925, 513));
    const QWidget *viewport = window->scrollArea()->viewport();
    // Once the layout settles, the scroll maximum equals the extent minus the viewport size along
    // each axis.
    QTRY_COMPARE(window->scrollArea()->horizontalScrollBar()->maximum(), 925 - viewport->width());
    QTRY_COMPARE(window->scrollArea()->verticalScrollBar()->maximum(), 513 - viewport->height());
}

// reach is the expected extent width. 985 is the slider's right edge (72 + 913). At position 900,
// a 25-pixel-wide marker with pointOffset 62 (pt's left at position 0) ends at 900 + 62 + 25 =
// 987.
void TestLayout::aScrolledSeriesKeepsThePositionsCountedFromTheCanvas_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("reach");
    QTest::newRow("on the last tick of level 1 the slider reaches farthest") << 1 << 880 << 985;
    QTest::newRow("between the marks of level 2 the slider reaches farthest") << 2 << 520 << 985;
    QTest::newRow("at position 900 the point reaches past the slider") << 3 << 900 << 987;
}

void TestLayout::aScrolledSeriesKeepsThePositionsCountedFromTheCanvas()
{
    QFETCH(int, level);
    QFETCH(int, position);
    QFETCH(int, reach);
    showWindow();
    STEP(pupil_->bringTo(Screen::answering, level, Hand::mouse));
    QVERIFY(pupil_->messages.isEmpty());
    // 985 is potard's right edge and 607 is indic's bottom edge (584 + 23).
    QCOMPARE(window->extent(), QSize(985, 607));

    // These labels and bars must not move when the view scrolls or the slider moves.
    QList<QWidget *> pairs{window->l01, window->l02, window->l03, window->l04,
                           window->l05, window->l06, window->g01, window->g02,
                           window->g03, window->g04, window->g05, window->g06};
    QList<QPoint> before;
    for (QWidget *w : pairs)
        before << w->pos();

    QScrollBar *across = window->scrollArea()->horizontalScrollBar();
    QScrollBar *down = window->scrollArea()->verticalScrollBar();
    const QWidget *viewport = window->scrollArea()->viewport();
    QTRY_COMPARE(across->maximum(), 985 - viewport->width());
    QTRY_COMPARE(down->maximum(), 607 - viewport->height());
    // The view is scrolled to its far corner so that both offsets are nonzero before the point
    // moves.
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    QVERIFY(across->value() > 0);
    QVERIFY(down->value() > 0);

    window->potard->setValue(position);
    // The point moves only along x. Its y stays at 343.
    QCOMPARE(window->pt->pos(), QPoint(position + expected::pointOffset, 343));
    QCOMPARE(window->extent(), QSize(reach, 607));
    // A wider extent raises the horizontal maximum, so the view is scrolled to the new far edge
    // again.
    QTRY_COMPARE(across->maximum(), reach - viewport->width());
    across->setValue(across->maximum());
    for (int i = 0; i < pairs.size(); ++i)
        QCOMPARE(pairs[i]->pos(), before[i]);

    // Scrolling shifts what is seen, not where the controls stand on the canvas.
    const QPoint offset(across->value(), down->value());
    QCOMPARE(window->pt->mapTo(viewport, QPoint(0, 0)), window->pt->pos() - offset);

    const QWidget *lines[] = {window->dg1, window->dg2, window->dg3};
    // dg1 and dg2 stand at x = 71 and dg3 at x = 72, so a tick of the chosen level lies at
    // position + 71 or position + 72.
    const int tick = lines[level - 1]->x() + position;
    QVERIFY(tick == position + 71 || tick == position + 72);
    if (position > 880)
        return; // no tick stands beyond 880

    // The viewport grab shows the same canvas pixels, moved by the scroll offset.
    const QImage canvas = window->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage seen =
        window->scrollArea()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0);
    for (const QImage *shot : {&canvas, &seen}) {
        // Canvas coordinates are mapped into the viewport grab by subtracting the offset.
        const QPoint shift = shot == &seen ? offset : QPoint(0, 0);
        // The cross's centre block, and the tick running above and below it.
        for (int y : {352, 353})
            for (int x : {position + 71, position + 72})
                QCOMPARE(shot->pixel(QPoint(x, y) - shift), black);
        // The tick is black from y = 344 to 363, and its neighbours at y = 345 are not, so it is
        // one pixel wide.
        for (int y = 344; y <= 363; ++y)
            QCOMPARE(shot->pixel(QPoint(tick, y) - shift), black);
        QVERIFY(shot->pixel(QPoint(tick + 1, 345) - shift) != black);
        QVERIFY(shot->pixel(QPoint(tick - 1, 345) - shift) != black);
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
