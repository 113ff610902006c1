#include "seriesplayer.h"

#include "expected.h"
#include "step.h"

#include <QTest>

namespace volmik
{

void SeriesPlayer::play(const QString &answers) const
{
    QCOMPARE(answers.size(), expected::questionsInASeries);
    for (int i = 0; i < answers.size(); ++i) {
        if (beforeQuestion_)
            STEP(beforeQuestion_(i + 1));
        STEP(answer_(i + 1, answers[i]));
    }
}

} // namespace volmik
