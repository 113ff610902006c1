#include "controls.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

namespace volmik
{

namespace
{

// The repeats of a key held down never come this far: the window judges every key first.
bool pressesEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

Label::Label(const QString &text, QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    setTextFormat(Qt::PlainText);
    // Labels paint their background in the window's colour, so a label hides what lies under it.
    setAutoFillBackground(true);
    setText(text);
}

void Label::setCaption(const QString &text)
{
    setText(text);
    if (!wordWrap() && !text.isEmpty()) {
        // Glyphs hinted at a scaled screen's size may reach a device pixel past their advance
        // ("____" does): one more window pixel keeps them whole.
        const int room = devicePixelRatioF() > 1 ? 1 : 0;
        resize(fontMetrics().horizontalAdvance(text) + room, lineHeight);
    }
    Q_EMIT captionSet();
}

void Button::keyPressEvent(QKeyEvent *event)
{
    if (pressesEnter(event)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

Button::Button(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
}

LevelButton::LevelButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
{
    // Each level button stands alone: the game unchecks it, which an exclusive group refuses.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Q_EMIT chosen();
    });
}

void LevelButton::keyPressEvent(QKeyEvent *event)
{
    if (pressesEnter(event)) {
        if (!isChecked())
            click();
        return;
    }
    QRadioButton::keyPressEvent(event);
}

// The whole rectangle answers a click, not only the circle and the text: small hands miss.
bool LevelButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void LevelButton::nextCheckState()
{
    if (!mayAct_ || mayAct_(this))
        QRadioButton::nextCheckState();
}

TrackBar::TrackBar(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(sliderMin, sliderMax);
    setSingleStep(1);
    setPageStep(2);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setFocusPolicy(Qt::StrongFocus);
    // The slider is only 9 pixels tall: a flat groove and a wide thumb of the full height keep
    // the thumb visible and easy to grab.
    setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 3px; margin: 0px; background: #7a7a7a; }"
        "QSlider::handle:horizontal { width: 13px; margin: -3px 0px; background: #2a62c9;"
        " border: 1px solid #10306a; border-radius: 2px; }"
        "QSlider::handle:horizontal:focus { background: #ff8c00; border-color: #000000; }"));
    connect(this, &QSlider::valueChanged, this, &TrackBar::reported);
}

void TrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    Q_EMIT reported(value());
}

void TrackBar::endDrag()
{
    setSliderDown(false);
    Q_EMIT reported(value());
}

namespace
{

// The direction a key moves the slider in: -1 towards 0, 1 towards the end, 0 none.
int direction(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_Minus:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_End:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return 1;
    default:
        return 0;
    }
}

} // namespace

int TrackBar::graduationTarget(bool up) const
{
    const int v = value();
    const int target = up ? (v / graduation_ + 1) * graduation_
                          : (v % graduation_ ? v - v % graduation_ : v - graduation_);
    if (target > maximum())
        return v; // no graduation beyond the last one
    return qMax(minimum(), target);
}

void TrackBar::stepGraduation(bool up)
{
    if (graduation_ <= 0)
        return;
    const int before = value();
    setValue(graduationTarget(up));
    if (value() == before)
        Q_EMIT stopped(!up);
    Q_EMIT reported(value());
}

// "+" and "-", which a slider leaves unused, move point A to the next graduation or back to the
// one before, so that a pupil who cannot see the line counts graduations, not key presses. "+"
// needs Shift on most keyboards, and a screen reader keeps the keypad's: "=", on the same key
// without Shift on both French and US keyboards, does the same.
void TrackBar::keyPressEvent(QKeyEvent *event)
{
    const int before = value();
    const int towards = direction(event->key());
    const bool up = event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal;
    if ((!up && event->key() != Qt::Key_Minus) || graduation_ <= 0) {
        QSlider::keyPressEvent(event);
    } else {
        setValue(graduationTarget(up));
        event->accept();
    }
    if (towards != 0 && value() == before && !event->isAutoRepeat())
        Q_EMIT stopped(towards < 0);
}

void TrackBar::keyReleaseEvent(QKeyEvent *event)
{
    QSlider::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
        Q_EMIT reported(value());
        break;
    default:
        break;
    }
}

QRect TrackBar::thumb() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // On a screen scaled by a fraction, a device pixel may straddle the thumb's edge: the pixel
    // around it goes too, so that no sliver of the old thumb stays behind.
    const qreal ratio = devicePixelRatioF();
    return ratio == std::floor(ratio) ? handle : handle.adjusted(-1, -1, 1, 1);
}

void TrackBar::sliderChange(SliderChange change)
{
    if (change != SliderValueChange || painted_.isNull()) {
        QSlider::sliderChange(change);
        return;
    }
    const QRect now = thumb();
    update(QRegion(painted_) | now);
    painted_ = now;
}

void TrackBar::focusInEvent(QFocusEvent *)
{
    update(thumb());
}

void TrackBar::focusOutEvent(QFocusEvent *)
{
    update(thumb());
}

bool TrackBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
        // Qt would repaint the whole slider each time the mouse reaches it or leaves it, and its
        // whole groove as the mouse goes from the groove to the thumb, for a highlight that the
        // style sheet does not draw.
        event->accept();
        return true;
    default:
        return QSlider::event(event);
    }
}

void TrackBar::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    painted_ = thumb();
}

Disc::Disc(QWidget *parent) : QWidget(parent) {}

QColor Disc::colour() const
{
    return verdict_ == DiscColour::lime ? QColor(0, 255, 0) : QColor(255, 0, 0);
}

void Disc::setVerdict(DiscColour verdict)
{
    if (verdict != verdict_) {
        verdict_ = verdict;
        update();
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    Q_EMIT judged();
}

void Disc::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour());
    painter.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

} // namespace volmik
