#pragma once

#include "outcome.h"

#include <QChar>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace volmik
{

// The answer to give: R right, W wrong on a tick, I imprecise (then right).
using Answer = QChar;

// A test's own answerer, which checks with QVERIFY and returns nothing.
template<class A>
concept CheckingAnswerer = std::is_void_v<std::invoke_result_t<A &, int, Answer>>;

// Plays a series whose answers are written as "RRWRIRRRRR", question by question, whoever the
// pupil and whatever their hands: `beforeQuestion`, when given, runs first with the question's
// number (1 to 10), for what a test looks at there; then `answer` gives that question's answer and
// checks what follows it. Stops at the first failure: an answer's Outcome, or a test's own check
// in a callback that returns nothing.
class SeriesPlayer
{
public:
    using Hook = std::function<void(int question)>;
    using Answerer = std::function<Outcome(int question, Answer answer)>;

    explicit SeriesPlayer(Answerer answer, Hook beforeQuestion = {})
        : answer_(std::move(answer)), beforeQuestion_(std::move(beforeQuestion))
    {
    }
    template<CheckingAnswerer TestAnswerer>
    explicit SeriesPlayer(TestAnswerer answer, Hook beforeQuestion = {})
        : SeriesPlayer(
              Answerer([answer = std::move(answer)](int question, Answer given) mutable -> Outcome {
                  answer(question, given);
                  return {};
              }),
              std::move(beforeQuestion))
    {
    }

    Outcome play(const QString &answers) const;

private:
    Answerer answer_;
    Hook beforeQuestion_;
};

} // namespace volmik
