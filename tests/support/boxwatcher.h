#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace volmik
{

// How a pupil closes a real message box.
enum class Close { enter, escape, click };

struct SeenBox {
    QString title;
    QStringList texts; // every text the box shows
    QStringList buttons;
    int pictures = 0; // labels that show a picture, such as an icon
    bool focusInside = false;
};

// Watches for modal boxes and answers each in the next way of `ways`; with no way left,
// it still records the box and closes it, so that an unexpected box fails instead of hanging.
class BoxWatcher
{
public:
    explicit BoxWatcher(QList<Close> ways = {}) : ways_(std::move(ways))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    QList<SeenBox> seen;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *box = qobject_cast<QDialog *>(modal);
        if (QApplication::activeWindow() != modal && ++waited_ < 500)
            return;
        waited_ = 0;
        SeenBox s;
        s.title = modal->windowTitle();
        for (QLabel *label : modal->findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            if (!label->text().isEmpty())
                s.texts << label->text();
            if (!label->pixmap().isNull())
                ++s.pictures;
        }
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                s.buttons << button->text();
        }
        QWidget *focus = QApplication::focusWidget();
        s.focusInside = focus && modal->isAncestorOf(focus);
        seen << s;
        const auto buttons = modal->findChildren<QAbstractButton *>();
        if (ways_.isEmpty() || !s.focusInside || buttons.size() != 1) {
            if (box)
                box->reject();
            else
                modal->close();
            return;
        }
        switch (ways_.takeFirst()) {
        case Close::enter:
            QTest::keyClick(focus, Qt::Key_Return);
            break;
        case Close::escape:
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        case Close::click:
            QTest::mouseClick(buttons.first(), Qt::LeftButton);
            break;
        }
    }

    QList<Close> ways_;
    QTimer timer_;
    int waited_ = 0;
};

} // namespace volmik
