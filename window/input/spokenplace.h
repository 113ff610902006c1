#pragma once

#include <QString>

namespace volmik
{

// Where a slider position stands on a line whose unit is cut into `graduation` parts of `step`
// positions each, in words a French pupil reads the line with: "0", "2", "3 cinqui\u00e8mes",
// "2 et 3 cinqui\u00e8mes"; off the graduations, after which one: "apr\u00e8s 1 et 1 tiers".
QString placeInWords(int position, int graduation, int step);

// "cinqui\u00e8mes", "tiers", "demis": the parts of a unit cut into `graduation`, plural or not.
QString partsName(int graduation, int count);

} // namespace volmik
