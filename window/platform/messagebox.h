#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace volmik
{

class FrameWatch;

// The title every message box bears: the program file's name without folder and extension,
// first letter as it is, the rest in lower case ("volmik").
QString applicationTitle();

// A modal box with a text, no icon and one "OK" button, which Enter and Esc also press: a
// dialog of its parent's window that cannot be resized, minimized or maximized, at least as
// wide as platform message boxes and its title need, centred on the screen by its frame. The
// text wraps at half the screen's width.
class MessageBox : public QDialog
{
    Q_OBJECT
public:
    MessageBox(const QString &text, QWidget *parent);

    QString text() const;
    QPushButton *okButton() const { return ok_; }

    // The narrowest a box is: room for its title in the title bar, and no less than platform
    // message boxes keep.
    int minimumBoxWidth() const;

Q_SIGNALS:
    // The box is about to appear, laid out, centred and with the keyboard on "OK".
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void centre();
    void centreIfReframed();

    QLabel *label_;
    QPushButton *ok_;
    FrameWatch *frame_;
    QMargins frameCentredFor_; // the frame margins the box was last centred with
};

} // namespace volmik
