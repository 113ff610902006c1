#pragma once

#include <QString>

namespace volmik
{

// Where a slider position stands on a line whose unit is cut into `graduation` parts of `step`
// positions each, in words a French pupil reads the line with: "0", "2", "3 cinqui\u00e8mes",
// "2 et 3 cinqui\u00e8mes", "1 et demi". Off the graduations, between which two, or next to
// which one when it is close: "entre 3 et 4 cinqui\u00e8mes", "juste avant 4 cinqui\u00e8mes",
// "juste apr\u00e8s 0"; past the last graduation, "apr\u00e8s 4 et 2 cinqui\u00e8mes".
QString placeInWords(int position, int graduation, int step);

// The same place after "Point A" or "est": "\u00e0 3 cinqui\u00e8mes", "entre 3 et 4
// cinqui\u00e8mes".
QString placePhrase(int position, int graduation, int step);

// A fraction as a teacher reads it: "13 quarts", "1 demi", "11 tiers".
QString fractionInWords(int numerator, int denominator);

// "cinqui\u00e8mes", "tiers", "demis": the parts of a unit cut into `graduation`, plural or not.
QString partsName(int graduation, int count);

} // namespace volmik
