#pragma once

#include "screenmodel.h"
#include "series.h"

#include <QString>
#include <QStringList>

// What must hold after every event of the monkey, whatever the event was.

namespace volmik::monkey
{

// What is wrong with the window and the game in a state; empty when nothing is.
// `seriesAtStart` is the series as drawn when the running one started.
QStringList invariantErrors(const Tfm &window, const State &s, bool seriesStarted,
                            const Series &seriesAtStart);

// Why the game may not go from state b to state a on one event that opened `boxes`, in order;
// empty when it may.
QString transitionError(const State &b, const State &a, const QStringList &boxes);

} // namespace volmik::monkey
