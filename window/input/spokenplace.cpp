/*
 * Turns slider positions and fractions into the French words a pupil reads on a number line.
 * placeInWords splits a position by `step` into a graduation count and a remainder. tickWords then
 * splits that count by `graduation` into whole units and parts, and partsName names the parts.
 * placePhrase adds "à" before an exact graduation, and fractionInWords reuses partsName with the
 * numerator as the count.
 */
#include "spokenplace.h"

#include "numberline.h"

namespace volmik
{

QString partsName(int graduation, int count)
{
    // Only a count above 1 is plural, so 0 and 1 take the singular: partsName(4, 1) is "quart",
    // partsName(4, 3) is "quarts".
    const bool plural = count > 1;
    switch (graduation) {
    case 2:
        return plural ? QStringLiteral("demis") : QStringLiteral("demi");
    case 3:
        // "tiers" is the same word in the singular and the plural.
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
    // Any other graduation, such as 7 or 9, falls back on the generic "part" or "parts".
    default:
        return plural ? QStringLiteral("parts") : QStringLiteral("part");
    }
}

namespace
{

// The graduation `ticks` steps from 0.
QString tickWords(int ticks, int graduation)
{
    // For example, ticks 13 and graduation 5 give whole 2 and parts 3, hence "2 et 3 cinquièmes";
    // ticks 10 give "2"; ticks 3 give "3 cinquièmes".
    const int whole = ticks / graduation;
    const int parts = ticks % graduation;
    if (parts == 0)
        return QString::number(whole);
    const QString tail = QStringLiteral("%1 %2").arg(parts).arg(partsName(graduation, parts));
    if (whole == 0)
        return tail;
    // "1 et demi", as a teacher says it; other parts keep their number.
    if (graduation == 2)
        return QStringLiteral("%1 et demi").arg(whole);
    return QStringLiteral("%1 et %2").arg(whole).arg(tail);
}

// Between two neighbouring graduations. Below 1 they share their parts' name ("entre 3 et 4
// cinqui\u00e8mes"); where either has an "et" of its own, a pause keeps the two apart.
QString betweenWords(int below, int graduation)
{
    const int above = below + 1;
    // Both graduations lie below 1 unit, and `below` is not 0: below 3 with graduation 5 gives
    // "entre 3 et 4 cinquièmes". Below 0 falls through and gives "entre 0 et 1 cinquième".
    if (above < graduation && below % graduation != 0)
        return QStringLiteral("entre %1 et %2 %3")
            .arg(below)
            .arg(above)
            .arg(partsName(graduation, above));
    const QString low = tickWords(below, graduation);
    const QString high = tickWords(above, graduation);
    // Below 7 with graduation 5 gives low "1 et 2 cinquièmes" and high "1 et 3 cinquièmes", so the
    // result is "entre 1 et 2 cinquièmes, et 1 et 3 cinquièmes".
    const bool compound =
        low.contains(QLatin1String(" et ")) || high.contains(QLatin1String(" et "));
    return QStringLiteral("entre %1%2 et %3")
        .arg(low, compound ? QStringLiteral(",") : QString(), high);
}

} // namespace

QString placeInWords(int position, int graduation, int step)
{
    // A graduation or step of 0 or less, or a negative position, gives the bare number; this check
    // also keeps the divisions below from dividing by zero.
    if (graduation <= 0 || step <= 0 || position < 0)
        return QString::number(position);
    // With step 10 and graduation 5: position 22 gives past 2, and 8 <= 10, so "juste après 2
    // cinquièmes". Position 28 gives 4 × 2 = 8 <= 10, so "juste avant 3 cinquièmes". Position 25
    // is neither, so "entre 2 et 3 cinquièmes".
    const int below = position / step;
    const int past = position % step;
    if (past == 0)
        return tickWords(below, graduation);
    // Close means within a quarter of the way to the next graduation.
    const bool close = 4 * past <= step;
    const bool nearNext = 4 * (step - past) <= step;
    // When the next graduation would lie beyond sliderMax, there is nothing to be before or
    // between, so the place is told from the last graduation only.
    if ((below + 1) * step > sliderMax) // no graduation beyond the slider's end
        return QStringLiteral("%1 %2").arg(close ? QStringLiteral("juste apr\u00e8s")
                                                 : QStringLiteral("apr\u00e8s"),
                                           tickWords(below, graduation));
    if (close)
        return QStringLiteral("juste apr\u00e8s %1").arg(tickWords(below, graduation));
    if (nearNext)
        return QStringLiteral("juste avant %1").arg(tickWords(below + 1, graduation));
    return betweenWords(below, graduation);
}

QString placePhrase(int position, int graduation, int step)
{
    const QString words = placeInWords(position, graduation, step);
    // Only a position exactly on a graduation takes "à"; the other phrases already start with
    // "entre", "juste" or "après".
    if (step > 0 && position >= 0 && position % step == 0)
        return QStringLiteral("\u00e0 %1").arg(words);
    return words;
}

QString fractionInWords(int numerator, int denominator)
{
    // partsName takes the numerator as its count: (13, 4) gives "13 quarts" and (1, 2) gives "1
    // demi".
    return QStringLiteral("%1 %2").arg(numerator).arg(partsName(denominator, numerator));
}

} // namespace volmik
