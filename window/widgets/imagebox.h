#pragma once

#include <QImage>
#include <QWidget>

namespace volmik
{

// An image control: draws its picture from its top-left corner, shrunk to fit if need be,
// and paints neither the picture's white pixels nor the area the picture leaves uncovered.
class ImageBox : public QWidget
{
    Q_OBJECT

public:
    explicit ImageBox(const QImage &picture, QWidget *parent = nullptr);

    const QImage &picture() const;

    // Moves the control along its row to `left`, and says so: its place is what a screen reader
    // reads of a graduation or a point.
    void moveAlong(int left);

Q_SIGNALS:
    void movedAlong();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QImage m_rendered; // what the current size shows; redone when the size changes
    // m_rendered laid on a scaled screen's device pixels, for one scale and one sub-pixel
    // offset of the control's corner; redone when one of them changes.
    QImage m_onDevice;
    QPointF m_onDeviceKey; // the sub-pixel offset
};

} // namespace volmik
