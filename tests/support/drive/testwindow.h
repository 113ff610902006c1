#pragma once

#include "jeu.h"

#include <QString>

#include <functional>
#include <optional>

namespace volmik
{

// The real window, with what only a test asks of it: a series replayed from a seed (else drawn
// from the clock, as the program does), and the game's messages answered by the test instead of
// shown in modal boxes.
class TestWindow : public Tfm
{
public:
    explicit TestWindow(std::optional<unsigned> seed = std::nullopt);

    // Called with each message in place of its box; an empty one brings the real boxes back.
    using MessageAnswerer = std::function<void(const QString &)>;
    void setMessageAnswerer(MessageAnswerer answerer) { answerer_ = std::move(answerer); }

protected:
    void tellPupil(const QString &text) override;

private:
    MessageAnswerer answerer_;
};

} // namespace volmik
