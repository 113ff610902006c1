#include "jeu.h"

#include "accessiblekinds.h"
#include "controls.h"
#include "descriptions.h"
#include "gamefont.h"
#include "gate.h"
#include "gauge.h"
#include "imagebox.h"
#include "messagebox.h"
#include "pictures.h"
#include "presses.h"
#include "readablewindow.h"
#include "restoredframe.h"
#include "touch.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace volmik
{

namespace
{

QFont windowFont()
{
    return gameFont(16);
}

template<class W>
W *place(W *widget, const char *name, int left, int top, int width, int height, bool shown)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    widget->setVisible(shown);
    return widget;
}

// A label at its place, then sized to its text; an empty one keeps its design size.
Label *placeLabel(const QString &text, QWidget *parent, const char *name, int left, int top,
                  int width, bool shown)
{
    auto *label = place(new Label(text, parent), name, left, top, width, Label::lineHeight, shown);
    label->setCaption(text);
    return label;
}

// Shows a message in a box and returns once the pupil has closed it.
void informPupil(const QString &text, QWidget *parent)
{
    MessageBox box(text, parent);
    // A key still held from the press that opened the box, or the rest of a burst of clicks,
    // must not close it before the pupil has read it.
    QObject::connect(&box, &MessageBox::shown, &box, &screenChanged);
    box.exec();
}

} // namespace

Tfm::Tfm(QWidget *parent) : QWidget(parent), game_(*this, random_)
{
    installAccessibleKinds(staticMetaObject);
    setObjectName(QStringLiteral("fm"));
    setWindowTitle(QStringLiteral("VOLMIK"));
    setWindowIcon(QIcon(QPixmap::fromImage(volmik::windowIcon())));
    setFont(windowFont());
    setAccessibleName(QStringLiteral("VOLMIK"));

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("defilement"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("canvas"));
    canvas_->setAutoFillBackground(true);
    scroll_->setWidget(canvas_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    createControls();
    readable_ = new ReadableWindow(this, *this, game_, scroll_);
    nameControls(*readable_);
    installFilters();
    new RestoredFrame(this, QRect(192, 114, 696, 480));
    FormCreate();
}

Tfm::~Tfm() = default;

// Every filter the window puts on events, in one place. Application-wide, as they must see the
// message box's events too: each press judged once (one press, one answer), and fingers that
// take hold of point A. On the canvas: the gate, before every control, those made later too;
// the extent of what is shown; what a screen reader is told of controls that come and go.
void Tfm::installFilters()
{
    Presses::install();
    qApp->installEventFilter(new Touch(this, scroll_, potard, pt));
    new Gate(canvas_);
    for (LevelButton *level : {level1, level2, level3})
        level->guardWith(&mayAct);
    for (QObject *child : canvas_->children()) {
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
    watchVisibility(*readable_);
}

void Tfm::createControls()
{
    QWidget *c = canvas_;
    // Created in painting order: each control lies over those created before it.
    dg3 = place(new ImageBox(graduatedLine(3), c), "dg3", 72, 344, 905, 25, false);
    const QImage bar = markBar();
    g01 = place(new ImageBox(bar, c), "g01", 69, 328, 9, 41, false);
    g02 = place(new ImageBox(bar, c), "g02", 311, 328, 9, 41, false);
    g03 = place(new ImageBox(bar, c), "g03", 551, 328, 9, 41, false);
    g04 = place(new ImageBox(bar, c), "g04", 631, 328, 9, 41, false);
    g05 = place(new ImageBox(bar, c), "g05", 904, 328, 9, 41, false);
    g06 = place(new ImageBox(bar, c), "g06", 984, 328, 9, 41, false);
    dg2 = place(new ImageBox(graduatedLine(2), c), "dg2", 71, 344, 905, 25, false);
    dg1 = place(new ImageBox(graduatedLine(1), c), "dg1", 71, 344, 905, 25, false);

    welcome = new Label(QString(), c);
    welcome->setWordWrap(true);
    welcome->setText(QStringLiteral(
        "Bienvenue dans VOLMIK. Vous devez placer des quotients sur une droite gradu\u00e9e. "
        "Choisissez votre niveau de difficult\u00e9 puis cliquez sur Nouvelle s\u00e9rie. Vous "
        "aurez 10 quotients \u00e0 placer, chaque quotient bien plac\u00e9 rapporte 1 point."));
    place(welcome, "welcome", 56, 16, 869, 46, true);
    {
        // A wrapped label takes the height of its lines, 23 pixels each.
        const int lines = qMax(
            1, qRound(double(welcome->heightForWidth(869)) / welcome->fontMetrics().lineSpacing()));
        welcome->resize(869, lines * Label::lineHeight);
    }

    pt = place(new ImageBox(pointMarker(), c), "pt", 62, 343, 25, 57, false);
    consigne = placeLabel(
        QStringLiteral("Placez le point A de fa\u00e7on \u00e0 ce que son abscisse soit :"), c,
        "consigne", 56, 232, 388, false);
    indic = placeLabel(QStringLiteral("(utilisez la barre de progression pour changer la position "
                                      "de A de droite \u00e0 gauche)"),
                       c, "indic", 56, 584, 598, false);
    deno = placeLabel(QString(), c, "deno", 464, 248, 5, false);
    nume = placeLabel(QString(), c, "nume", 464, 216, 5, false);
    trait = placeLabel(QStringLiteral("____"), c, "trait", 456, 224, 40, false);
    trait->setAutoFillBackground(false); // the fraction bar must not hide the numerator

    Label **labels[] = {&l01, &l02, &l03, &l04, &l05, &l06};
    for (int k = 0; k < markCount; ++k) {
        const QByteArray name = "l0" + QByteArray::number(k + 1);
        // Their own font, of the same values as the window's.
        *labels[k] =
            placeLabel(QString::number(k), c, name.constData(), 64 + 24 * k, 296, 10, false);
        (*labels[k])->setFont(windowFont());
    }
    Label1 = placeLabel(QStringLiteral("Pr\u00e9cision "), c, "Label1", 440, 428, 70, false);
    pt2 = place(new ImageBox(correctionMarker(), c), "pt2", 30, 343, 25, 57, false);
    preciz = place(new Disc(c), "preciz", 528, 428, 25, 25, false);
    preciz->setToolTip(
        QStringLiteral("Quand le disque est vert, vous pouvez valider votre r\u00e9ponse"));
    Label2 = placeLabel(QStringLiteral("Votre score"), c, "Label2", 640, 264, 85, false);

    asklevel = place(new QGroupBox(QStringLiteral("Choisissez votre niveau"), c), "asklevel", 56,
                     80, 337, 121, true);
    asklevel->setFocusPolicy(Qt::NoFocus);
    level1 =
        place(new LevelButton(QStringLiteral("Niveau 1 : unit\u00e9 partag\u00e9e en 2 ou 3"), c),
              "level1", 64, 112, 281, 25, true);
    level2 = place(
        new LevelButton(QStringLiteral("Niveau 2 : unit\u00e9 partag\u00e9e en 4, 5 ou 6"), c),
        "level2", 64, 136, 297, 25, true);
    level3 = place(
        new LevelButton(QStringLiteral("Niveau 3 : unit\u00e9 partag\u00e9e en 8, 10 ou 12"), c),
        "level3", 64, 160, 313, 25, true);
    depart = place(new Button(QStringLiteral("Nouvelle s\u00e9rie"), c), "depart", 424, 112, 121,
                   33, false);
    potard = place(new TrackBar(c), "potard", 72, 400, 913, 9, false);
    potard->setToolTip(QStringLiteral(
        "Vous pouvez d\u00e9placer le curseur avec la souris (maintenez le clic gauche) ou avec "
        "les touches CTRL fl\u00e8ches droites et gauches."));
    valid = place(new Button(QStringLiteral("Valider"), c), "valid", 440, 472, 113, 33, false);
    ok = place(new Button(QStringLiteral("OK"), c), "ok", 440, 472, 113, 33, false);
    jarre = place(new Gauge(c), "jarre", 736, 120, 153, 169, false);
    jarre->setOrientation(Qt::Vertical);
    jarre->setRange(0, 10);
    jarre->setValue(0);
    jarre->setTextVisible(false);
    Button1 = place(new Button(QStringLiteral("Quitter"), c), "Button1", 752, 480, 121, 33, true);

    // Tab goes through the controls in this order; the level buttons are reachable too, so
    // a pupil without a mouse can choose a level.
    QWidget *tabOrder[] = {level1, level2, level3, depart, potard, valid, ok, jarre, Button1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(level1, &LevelButton::chosen, this, &Tfm::level1Click);
    connect(level2, &LevelButton::chosen, this, &Tfm::level2Click);
    connect(level3, &LevelButton::chosen, this, &Tfm::level3Click);
    connect(depart, &QPushButton::clicked, this, &Tfm::departClick);
    connect(potard, &TrackBar::reported, this, &Tfm::potardChange);
    connect(valid, &QPushButton::clicked, this, &Tfm::validClick);
    connect(ok, &QPushButton::clicked, this, &Tfm::okClick);
    connect(Button1, &QPushButton::clicked, this, &Tfm::Button1Click);
    updateExtent();
    level1->setFocus();
}

void Tfm::FormCreate()
{
    random_.seed(ClockRandom::timeOfDaySeed());
    marks = {{{l01, g01}, {l02, g02}, {l03, g03}, {l04, g04}, {l05, g05}, {l06, g06}}};
}

template<class Action> void Tfm::act(const QWidget *control, Action action)
{
    if (!mayAct(control))
        return;
    const Acting acting;
    // Only the pupil scrolls the view: what the game shows, hides or focuses must not take the
    // number line out of it.
    const QPoint view(scroll_->horizontalScrollBar()->value(),
                      scroll_->verticalScrollBar()->value());
    action();
    if (control != potard) {
        screenChanged();
        if (isVisible())
            keepFocusInside();
    }
    scroll_->horizontalScrollBar()->setValue(view.x());
    scroll_->verticalScrollBar()->setValue(view.y());
}

void Tfm::setControlShown(QWidget *control, bool shown)
{
    // Left to itself, Qt would hand the keyboard to the next control in the Tab order, which
    // may be hidden next, and scroll the view to it; the game says where the keyboard goes.
    if (!shown && control->hasFocus())
        control->clearFocus();
    control->setVisible(shown);
}

void Tfm::keepFocusInside()
{
    if (QApplication::activeModalWidget())
        return; // a message box has it
    const QWidget *focus = focusWidget();
    if (focus && focus->isVisible() && canvas_->isAncestorOf(focus))
        return;
    QWidget *next = level1;
    do {
        if (next->isVisible() && (next->focusPolicy() & Qt::TabFocus) &&
            canvas_->isAncestorOf(next)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
        next = next->nextInFocusChain();
    } while (next != level1);
}

void Tfm::level1Click()
{
    act(level1, [this] { game_.chooseLevel(1); });
}
void Tfm::level2Click()
{
    act(level2, [this] { game_.chooseLevel(2); });
}
void Tfm::level3Click()
{
    act(level3, [this] { game_.chooseLevel(3); });
}
void Tfm::departClick()
{
    act(depart, [this] { game_.startSeries(); });
}
void Tfm::potardChange()
{
    act(potard, [this] { game_.movePoint(potard->value()); });
}
void Tfm::validClick()
{
    act(valid, [this] { game_.validate(); });
}
void Tfm::okClick()
{
    act(ok, [this] { game_.acknowledge(); });
}
void Tfm::Button1Click()
{
    act(Button1, [this] { close(); });
}

void Tfm::showMark(int k, int left, bool shown)
{
    Q_ASSERT(1 <= k && k <= markCount);
    const Mark &mark = marks[static_cast<std::size_t>(k - 1)];
    setControlShown(mark.label, shown);
    setControlShown(mark.bar, shown);
    if (shown) {
        mark.label->move(left, mark.label->y());
        mark.bar->moveAlong(left);
    }
}

void Tfm::showLevelChoice(bool shown)
{
    // The control that takes the keyboard shows first, so that it goes straight there.
    QWidget *next = shown ? static_cast<QWidget *>(level1) : depart;
    setControlShown(next, true);
    next->setFocus();
    for (QWidget *w : std::initializer_list<QWidget *>{asklevel, level1, level2, level3})
        setControlShown(w, shown);
    setControlShown(depart, !shown);
}

void Tfm::showQuestionPanel(bool shown)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{Label2, jarre, consigne, deno, indic, nume, trait, valid})
        setControlShown(w, shown);
}

void Tfm::showPlacementPanel(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{potard, pt, preciz, Label1})
        setControlShown(w, shown);
    if (shown)
        potard->setFocus();
}

QWidget *Tfm::control(Control c) const
{
    switch (c) {
    case Control::welcome:
        return welcome;
    case Control::depart:
        return depart;
    case Control::dg1:
        return dg1;
    case Control::dg2:
        return dg2;
    case Control::dg3:
        return dg3;
    case Control::valid:
        return valid;
    case Control::ok:
        return ok;
    case Control::pt2:
        return pt2;
    }
    return nullptr;
}

void Tfm::setShown(Control c, bool shown)
{
    setControlShown(control(c), shown);
    // The slider's graduation keys step along the line of the level shown.
    if (shown && (c == Control::dg1 || c == Control::dg2 || c == Control::dg3))
        potard->setGraduation(step(c == Control::dg1 ? 1 : c == Control::dg2 ? 2 : 3).value());
    // Keep the keyboard on the button that leads on.
    if (c == Control::ok && shown)
        ok->setFocus();
    else if (c == Control::valid && shown && potard->isVisible())
        potard->setFocus();
}

void Tfm::moveMarker(Marker marker, int left)
{
    (marker == Marker::pt ? pt : pt2)->moveAlong(left);
}

void Tfm::setCaption(Caption caption, int number)
{
    (caption == Caption::deno ? deno : nume)->setCaption(QString::number(number));
}

void Tfm::setDisc(DiscColour colour)
{
    preciz->setVerdict(colour);
}

void Tfm::setGauge(int score)
{
    jarre->setValue(score);
}

void Tfm::uncheckLevel(int level)
{
    Q_ASSERT(1 <= level && level <= 3);
    LevelButton *buttons[] = {level1, level2, level3};
    buttons[level - 1]->setChecked(false);
}

void Tfm::showMessage(const std::string &text)
{
    tellPupil(QString::fromStdString(text));
}

void Tfm::tellPupil(const QString &text)
{
    informPupil(text, this);
}

QSize Tfm::extent() const
{
    QRect reach;
    for (QObject *child : canvas_->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isHidden())
            reach |= QRect(QPoint(0, 0), w->geometry().bottomRight());
    }
    return reach.size();
}

void Tfm::updateExtent()
{
    canvas_->setMinimumSize(extent());
}

bool Tfm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        updateExtent();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace volmik
