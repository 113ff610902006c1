#pragma once

#include <QChar>
#include <QString>

#include <functional>

namespace volmik
{

// The answer to give: R right, W wrong on a tick, I imprecise (then right).
using Answer = QChar;

// Plays a series whose answers are written as "RRWRIRRRRR", question by question, whoever the
// pupil and whatever their hands: `beforeQuestion`, when given, runs first with the question's
// number (1 to 10), for what a test looks at there; then `answer` gives that question's answer and
// checks what follows it. Stops at the first failure.
class SeriesPlayer
{
public:
    using Hook = std::function<void(int question)>;
    using Answerer = std::function<void(int question, Answer answer)>;

    explicit SeriesPlayer(Answerer answer, Hook beforeQuestion = {})
        : answer_(std::move(answer)), beforeQuestion_(std::move(beforeQuestion))
    {
    }

    void play(const QString &answers) const;

private:
    Answerer answer_;
    Hook beforeQuestion_;
};

} // namespace volmik
