#pragma once

#include <QObject>
#include <QString>

namespace volmik
{

// What the game says to a screen reader on its own, not in answer to the focus: an
// announcement where Qt has them (6.8), otherwise a description change of the focused control,
// which Orca speaks. `spoken` lets the words be heard without a screen reader.
class Speaker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void say(QObject *from, const QString &text);

Q_SIGNALS:
    void spoken(const QString &text);
};
Speaker &speaker();

} // namespace volmik
