/*
 * Carries out the pupil's actions on one game. Each public operation returns at once unless the
 * stage allows it and running_ is clear, and it changes the screen only through WindowOps. A
 * series goes chooseLevel, startSeries, then movePoint and validate for each question, with
 * acknowledge after a wrong answer. nextQuestion shows the next entry or, after the tenth, shows
 * the score and resets the screen to the level choice.
 */
#include "game.h"

namespace volmik
{

namespace
{

// Marks an operation as under way for its whole length, message boxes included, so that
// nothing asked of the game meanwhile can interleave with it.
class Running
{
public:
    // The destructor clears the flag on every way out of the operation, and copying is deleted so
    // that no second guard can clear it early.
    explicit Running(bool &flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    bool &flag_;
};

} // namespace

std::string finalMessage(int score)
{
    return "C'est termin\u00e9, votre score est " + std::to_string(score) + " sur 10";
}

void Game::chooseLevel(int level)
{
    // step(level) is also the range check, since it has a value only for levels 1 to 3.
    if (running_ || stage_ != Stage::choosingLevel || !step(level))
        return;
    const Running running(running_);
    static constexpr Control lines[] = {Control::dg1, Control::dg2, Control::dg3};
    window_.setShown(lines[level - 1], true);
    if (level != 3)
        window_.showMark(1, markOrigin, true);
    level_ = static_cast<std::uint8_t>(level);
    // A green disc left by another level may stand between this level's ticks: a pupil who
    // trusted it would lose the point, so the verdict is withdrawn.
    if (precise_ && !isOnGraduation(pointPosition_, *step(level)))
        setVerdict(false);
    stage_ = Stage::levelChosen;
    window_.showLevelChoice(false);
    window_.uncheckLevel(level);
}

void Game::startSeries()
{
    if (running_ || stage_ != Stage::levelChosen)
        return;
    const Running running(running_);
    stage_ = Stage::answering;
    window_.setShown(Control::welcome, false);
    window_.showQuestionPanel(true);
    window_.showPlacementPanel(true);
    makeSeries(series_, level_, random_);
    current_ = 1;
    showQuestion();
    window_.setShown(Control::depart, false);
}

void Game::showQuestion()
{
    const Question &q = series_[current_];
    // With graduation 3 the unit is 240, so pairs 2 to 4 stand at 310, 550 and 790, and pairs 5
    // and 6 are hidden.
    if (const auto unit = unitLength(q.graduation)) {
        const auto places = markPlaces(*unit);
        for (int k = 2; k <= markCount; ++k)
            window_.showMark(k, places[k - 1].left, places[k - 1].shown);
    }
    window_.showMark(1, markOrigin, true);
    window_.setCaption(Caption::deno, q.denominator);
    window_.setCaption(Caption::nume, q.numerator);
}

void Game::setVerdict(bool precise)
{
    precise_ = precise;
    window_.setDisc(precise ? DiscColour::lime : DiscColour::red);
}

void Game::movePoint(int position)
{
    if (running_ || (stage_ != Stage::answering && stage_ != Stage::correction) ||
        position < sliderMin || position > sliderMax)
        return;
    const Running running(running_);
    pointPosition_ = position;
    window_.moveMarker(Marker::pt, markerLeft(position));
    // At level 2, position 120 turns the disc lime and position 130 turns it red.
    if (const auto s = step(level_))
        setVerdict(isOnGraduation(position, *s));
}

bool Game::isWellPlaced()
{
    // An imprecise point gets its own message, and validate then leaves the stage at answering.
    if (!precise_) {
        window_.showMessage(imprecisionMessage);
        return false;
    }
    const Question &q = series_[current_];
    // Guards expectedPosition, whose value() on an empty unit length would throw.
    if (!unitLength(q.graduation))
        return false;
    return pointPosition_ == expectedPosition(q);
}

void Game::validate()
{
    if (running_ || stage_ != Stage::answering)
        return;
    const Running running(running_);
    // For 3/2 on a line in halves the answer is 3 * 160 / 2 = 240, so the point must sit exactly
    // there.
    if (isWellPlaced()) {
        ++score_;
        window_.setGauge(score_);
        nextQuestion();
    } else if (precise_) {
        window_.showMessage(wrongMessage);
        showCorrection();
    }
}

void Game::showCorrection()
{
    stage_ = Stage::correction;
    window_.setShown(Control::ok, true);
    window_.setShown(Control::valid, false);
    window_.setShown(Control::pt2, true);
    const Question &q = series_[current_];
    if (unitLength(q.graduation))
        window_.moveMarker(Marker::pt2, markerLeft(expectedPosition(q)));
}

void Game::acknowledge()
{
    if (running_ || stage_ != Stage::correction)
        return;
    const Running running(running_);
    stage_ = Stage::answering;
    window_.setShown(Control::pt2, false);
    window_.setShown(Control::ok, false);
    window_.setShown(Control::valid, true);
    nextQuestion();
}

void Game::nextQuestion()
{
    // After entry 10 the series ends instead of reading past the last question.
    if (current_ >= seriesLength) {
        endSeries();
        return;
    }
    ++current_;
    showQuestion();
}

void Game::endSeries()
{
    // Nothing is asked of the game while the final message is up; the level choice follows it.
    stage_ = Stage::choosingLevel;
    window_.showMessage(finalMessage(score_));
    resetGame();
}

void Game::resetGame()
{
    window_.showLevelChoice(true);
    window_.setShown(Control::dg1, false);
    window_.setShown(Control::dg2, false);
    window_.setShown(Control::dg3, false);
    window_.showQuestionPanel(false);
    window_.showPlacementPanel(false);
    for (int k = 1; k <= markCount; ++k)
        window_.showMark(k, markOrigin, false);
    // Only the score is reset: level_, pointPosition_ and precise_ carry over, and chooseLevel
    // rechecks precise_ against the new step.
    score_ = 0;
    window_.setGauge(0);
}

} // namespace volmik
