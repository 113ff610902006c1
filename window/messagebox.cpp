/*
 * A modal box showing plain, selectable text with a single default "OK" button, titled after the
 * program's file name. showEvent sizes the text to the screen and centres the box before it
 * appears. inform runs the box in exec until it closes. An event filter on "OK" swallows
 * auto-repeated key presses.
 */
#include "messagebox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace volmik
{

QString applicationTitle()
{
    // completeBaseName keeps everything before the last dot, so "ABC.exe" gives "ABC", then "Abc".
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

MessageBox::MessageBox(const QString &text, QWidget *parent)
    : QDialog(parent), label_(new QLabel(text, this)),
      ok_(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(applicationTitle());
    setModal(true);
    label_->setObjectName(QStringLiteral("text"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    label_->setFocusPolicy(Qt::NoFocus);
    ok_->setObjectName(QStringLiteral("ok"));
    // As the default button, "OK" is pressed by Enter; clicking it calls accept, which closes the
    // box and ends exec.
    ok_->setDefault(true);
    ok_->setAccessibleName(QStringLiteral("OK"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // The filter is on "OK" because "OK" holds the focus, so it receives every key press while the
    // box is up.
    ok_->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label_);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    setAccessibleName(applicationTitle());
    setAccessibleDescription(text);
}

// A key still held from the press that opened the box repeats: it must not close the box
// before the pupil has read it.
bool MessageBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->isAutoRepeat())
        return true;
    return QDialog::eventFilter(watched, event);
}

QString MessageBox::text() const
{
    return label_->text();
}

void MessageBox::showEvent(QShowEvent *event)
{
    // The box uses the parent's screen when there is a parent, so it opens where the game is.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QRect area = screen->availableGeometry();
    // Wrap at half the screen's width, but never wider than the text needs.
    const int natural = label_->fontMetrics().horizontalAdvance(label_->text());
    // A 300 px text on a 1920 px wide area gets 301 px and stays on one line; a 2000 px text gets
    // 960 px and wraps.
    label_->setFixedWidth(qMin(natural + 1, area.width() / 2));
    adjustSize();
    // adjustSize runs first so that rect() has the wrapped size; the centring ignores the window
    // frame.
    move(area.center() - rect().center());
    ok_->setFocus();
    QDialog::showEvent(event);
}

void MessageBox::inform(const QString &text, QWidget *parent)
{
    MessageBox box(text, parent);
    // The box lives on the stack, so exec must return before it is destroyed.
    box.exec();
}

} // namespace volmik
