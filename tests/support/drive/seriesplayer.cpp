/*
 * Checks one letter per question of a series, then runs hook and answer for each question,
 * numbered from 1.
 */
#include "seriesplayer.h"

#include "expected.h"

namespace volmik
{

Outcome SeriesPlayer::play(const QString &answers) const
{
    ENSURE_EQUAL(answers.size(), expected::questionsInASeries);
    for (int i = 0; i < answers.size(); ++i) {
        if (beforeQuestion_)
            ENSURE_DONE(beforeQuestion_(i + 1));
        ENSURE_DONE(answer_(i + 1, answers[i]));
    }
    return {};
}

} // namespace volmik
