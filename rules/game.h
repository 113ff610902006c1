#pragma once

#include "random.h"
#include "series.h"
#include "windowops.h"

#include <cstdint>

namespace volmik
{

inline constexpr const char *imprecisionMessage =
    "Le placement n'est pas assez pr\u00e9cis. D\u00e9calez le point A.";
inline constexpr const char *wrongMessage = "Non, regardez";

// "C'est terminé, votre score est 7 sur 10"
std::string finalMessage(int score);

// The state of one game and what the pupil's actions do to it. Each operation is started by
// one control of the window and changes the screen only through WindowOps.
class Game
{
public:
    Game(WindowOps &window, RandomSource &random) : window_(window), random_(random) {}

    void chooseLevel(int level); // 1 <= level <= 3
    void startSeries();
    void movePoint(int position); // 0 <= position <= 900
    void validate();
    void acknowledge();

    int level() const { return level_; }
    const Series &series() const { return series_; }
    int current() const { return current_; }
    int score() const { return score_; }
    int pointPosition() const { return pointPosition_; }
    bool precise() const { return precise_; }
    const Question &question() const { return series_[current_]; } // during a series

private:
    void showQuestion();
    bool isWellPlaced();
    void showCorrection();
    void nextQuestion();
    void endSeries();
    void resetGame();
    void setVerdict(bool precise);

    WindowOps &window_;
    RandomSource &random_;

    std::uint8_t level_ = 0;
    Series series_;
    std::uint8_t current_ = 0;
    std::uint8_t score_ = 0;
    int pointPosition_ = 0;
    // The disc starts red: only a report of the slider can turn it green.
    bool precise_ = false;
};

} // namespace volmik
