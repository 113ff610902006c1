#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace volmik
{

// The title every message box bears: the program file's name without folder and extension,
// first letter as it is, the rest in lower case ("volmik").
QString applicationTitle();

// A modal box with a text, no icon and one "OK" button, which Enter and Esc also press.
// Centred on the screen; the text wraps at half the screen's width.
class MessageBox : public QDialog
{
    Q_OBJECT
public:
    MessageBox(const QString &text, QWidget *parent);

    QString text() const;
    QPushButton *okButton() const { return ok_; }

    // Shows the box and returns once it is closed.
    static void inform(const QString &text, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *label_;
    QPushButton *ok_;
};

} // namespace volmik
