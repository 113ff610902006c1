#include "spokenplace.h"

namespace volmik
{

QString partsName(int graduation, int count)
{
    const bool plural = count > 1;
    switch (graduation) {
    case 2:
        return plural ? QStringLiteral("demis") : QStringLiteral("demi");
    case 3:
        return QStringLiteral("tiers");
    case 4:
        return plural ? QStringLiteral("quarts") : QStringLiteral("quart");
    case 5:
        return plural ? QStringLiteral("cinqui\u00e8mes") : QStringLiteral("cinqui\u00e8me");
    case 6:
        return plural ? QStringLiteral("sixi\u00e8mes") : QStringLiteral("sixi\u00e8me");
    case 8:
        return plural ? QStringLiteral("huiti\u00e8mes") : QStringLiteral("huiti\u00e8me");
    case 10:
        return plural ? QStringLiteral("dixi\u00e8mes") : QStringLiteral("dixi\u00e8me");
    case 12:
        return plural ? QStringLiteral("douzi\u00e8mes") : QStringLiteral("douzi\u00e8me");
    default:
        return plural ? QStringLiteral("parts") : QStringLiteral("part");
    }
}

QString placeInWords(int position, int graduation, int step)
{
    if (graduation <= 0 || step <= 0 || position < 0)
        return QString::number(position);
    const int ticks = position / step;
    const int whole = ticks / graduation;
    const int parts = ticks % graduation;
    QString tick;
    if (parts == 0)
        tick = QString::number(whole);
    else if (whole == 0)
        tick = QStringLiteral("%1 %2").arg(parts).arg(partsName(graduation, parts));
    else
        tick =
            QStringLiteral("%1 et %2 %3").arg(whole).arg(parts).arg(partsName(graduation, parts));
    if (position % step == 0)
        return tick;
    return QStringLiteral("apr\u00e8s %1").arg(tick);
}

} // namespace volmik
