#include "messagebox.h"

#include "framewatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace volmik
{

namespace
{

// Platform message boxes are not narrower than this, however short their text.
constexpr int platformMinimumWidth = 300;
// A title bar's window icon, close button and padding beside the title.
constexpr int titleBarRoom = 110;

} // namespace

QString applicationTitle()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

MessageBox::MessageBox(const QString &text, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      label_(new QLabel(text, this)), ok_(new QPushButton(QStringLiteral("OK"), this)),
      frame_(new FrameWatch(this))
{
    setWindowTitle(applicationTitle());
    setModal(true);
    label_->setObjectName(QStringLiteral("text"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    label_->setFocusPolicy(Qt::NoFocus);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    ok_->setAccessibleName(QStringLiteral("OK"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(frame_, &FrameWatch::changed, this, &MessageBox::centreIfReframed);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label_);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    // Named by its text, the box is read as its text once: screen readers leave out a label
    // that says their window's name again, and would read a description besides the label.
    setAccessibleName(text);
}

QString MessageBox::text() const
{
    return label_->text();
}

int MessageBox::minimumBoxWidth() const
{
    // The window manager draws the title in its own font: a bold one of the program's size is
    // a fair guess.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int title = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + titleBarRoom;
    return qMax(platformMinimumWidth, title);
}

void MessageBox::showEvent(QShowEvent *event)
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // Wrap at half the screen's width, but never wider than the text or the box need.
    const int natural = label_->fontMetrics().horizontalAdvance(label_->text());
    const QMargins margins = layout()->contentsMargins();
    const int least = minimumBoxWidth() - margins.left() - margins.right();
    label_->setFixedWidth(qMax(least, qMin(natural + 1, screen->availableGeometry().width() / 2)));
    adjustSize();
    centre();
    ok_->setFocus();
    Q_EMIT shown();
    QDialog::showEvent(event);
}

// The frame's size is known only once the window manager has framed the box, so the box is
// centred again when its frame first shows or changes.
void MessageBox::centre()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QRect area = screen->availableGeometry();
    frameCentredFor_ = frame_->margins();
    const QSize outer = size().grownBy(frameCentredFor_);
    const QPoint frameCorner(area.x() + (area.width() - outer.width()) / 2,
                             area.y() + (area.height() - outer.height()) / 2);
    // The client area's place, which no window manager changes, unlike a frame's.
    setGeometry(
        QRect(frameCorner + QPoint(frameCentredFor_.left(), frameCentredFor_.top()), size()));
}

void MessageBox::centreIfReframed()
{
    if (isVisible() && frame_->margins() != frameCentredFor_)
        centre();
}

void MessageBox::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    centreIfReframed();
}

} // namespace volmik
