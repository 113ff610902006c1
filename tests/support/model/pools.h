#pragma once

#include "numberline.h"

#include <QList>
#include <QString>

namespace volmik
{

// Questions numerator/denominator:graduation for numerator 1 to largestNumerator.
struct Family {
    int graduation;
    int denominator;
    int largestNumerator;
};

// Every question a level may ask, by level 1 to 3: each family from numerator 1 to its largest.
inline const QList<Family> families[] = {
    {},
    {{2, 2, 11}, {3, 3, 11}},
    {{4, 4, 22}, {4, 2, 11}, {5, 5, 22}, {6, 6, 22}, {6, 3, 11}},
    {{8, 8, 1},
     {8, 4, 2},
     {8, 2, 4},
     {10, 10, 44},
     {10, 5, 22},
     {10, 2, 8},
     {12, 12, 44},
     {12, 6, 22},
     {12, 4, 14},
     {12, 3, 11},
     {12, 2, 7}},
};

// False for a level outside 1 to 3.
inline bool inPool(int level, const Question &q)
{
    if (level < 1 || level > 3)
        return false;
    for (const Family &f : families[level]) {
        if (q.graduation == f.graduation && q.denominator == f.denominator && q.numerator >= 1 &&
            q.numerator <= f.largestNumerator)
            return true;
    }
    return false;
}

// A question written "numerator/denominator:graduation", as in "5/4:12".
inline QString text(const Question &q)
{
    return QStringLiteral("%1/%2:%3").arg(q.numerator).arg(q.denominator).arg(q.graduation);
}

} // namespace volmik
