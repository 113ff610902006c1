#pragma once

#include "fakewindow.h"
#include "jeu.h"
#include "windowfixture.h"
#include "windowops.h"

#include <QString>
#include <QStringList>

namespace volmik
{

// The fake window and the real one side by side: each operation goes to both, and the first one
// after which they show something different is noted with what differs.
class Twin final : public WindowOps
{
public:
    Twin();

    void showMark(int k, int left, bool shown) override;
    void showLevelChoice(bool shown) override;
    void showQuestionPanel(bool shown) override;
    void showPlacementPanel(bool shown) override;
    void setShown(Control control, bool shown) override;
    void moveMarker(Marker marker, int left) override;
    void setCaption(Caption caption, int number) override;
    void setDisc(DiscColour colour) override;
    void setGauge(int score) override;
    void uncheckLevel(int level) override;
    void showMessage(const std::string &text) override;

    // What the two windows show differently, described; empty when they agree.
    QStringList differences() const;

    FakeWindow fake;
    WindowFixture realFixture{QSize()}; // never shown; its messages recorded
    Tfm &real = realFixture.window;
    QStringList &realMessages = realFixture.messages;
    QString firstParting; // the first operation after which the two differ

private:
    // Sends the operation to both windows, then compares them.
    template<class... Parameters, class... Arguments>
    void both(void (WindowOps::*operation)(Parameters...), const QString &written,
              Arguments... arguments)
    {
        (static_cast<WindowOps &>(fake).*operation)(arguments...);
        (static_cast<WindowOps &>(real).*operation)(arguments...);
        compare(written);
    }
    void compare(const QString &operation);
    bool realShows(const QString &name) const;
    int realLeft(const QString &name) const;

    mutable QStringList missing_; // controls asked of the real window that it does not have
};

} // namespace volmik
