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

// Where a game stands, which decides the operations it takes: each one belongs to the stage
// whose screen shows the control that starts it.
enum class Stage {
    choosingLevel, // welcome, or the level choice again after a series: chooseLevel
    levelChosen,   // "Nouvelle série" shown: startSeries
    answering,     // movePoint, validate
    correction,    // movePoint, acknowledge
};

// The state of one game and what the pupil's actions do to it. Each operation is started by
// one control of the window and changes the screen only through WindowOps. An operation asked
// for at another stage, or with an argument out of its range, does nothing at all.
class Game
{
public:
    Game(WindowOps &window, RandomSource &random) : window_(window), random_(random) {}

    void chooseLevel(int level); // 1 <= level <= 3
    void startSeries();
    void movePoint(int position); // 0 <= position <= 900
    void validate();
    void acknowledge();

    Stage stage() const { return stage_; }

    int level() const { return level_; }
    const Series &series() const { return series_; }
    int current() const { return current_; }
    int score() const { return score_; }
    int pointPosition() const { return pointPosition_; }
    bool precise() const { return precise_; }
    // During a series (answering or correction), when 1 <= current() <= 10.
    const Question &question() const { return series_[current_]; }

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

    Stage stage_ = Stage::choosingLevel;
    bool running_ = false; // an operation is under way
    std::uint8_t level_ = 0;
    Series series_;
    std::uint8_t current_ = 0;
    std::uint8_t score_ = 0;
    int pointPosition_ = 0;
    // The disc starts red: only a report of the slider can turn it green.
    bool precise_ = false;
};

} // namespace volmik
