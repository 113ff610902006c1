/*
 * Seeds the series when asked; sends game messages to a set answerer, else to the real boxes.
 */
#include "testwindow.h"

namespace volmik
{

TestWindow::TestWindow(std::optional<unsigned> seed)
{
    if (seed)
        seedRandom(*seed);
}

void TestWindow::tellPupil(const QString &text)
{
    if (answerer_)
        answerer_(text);
    else
        Tfm::tellPupil(text);
}

} // namespace volmik
