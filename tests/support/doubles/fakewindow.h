#pragma once

#include "screens.h"
#include "windowops.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace volmik
{

char *toString(DiscColour colour);

// Stands for the window: keeps what each control would show and logs every operation in
// order, as short strings ("dg1 on", "mark2 at 230", "mark5 off", "pt at 142", "gauge 3").
class FakeWindow final : public WindowOps
{
public:
    FakeWindow();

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

    // What a click on a level button does before the game hears of it; 1 <= level <= 3.
    void checkLevel(int level);

    // The operations since the last takeLog(), joined by "; ".
    QString log() const { return log_.join("; "); }
    QString takeLog();

    Screen screen() const;
    // The level of the one graduated line shown; 0 for none, -1 for several.
    int line() const;
    // Pairs 1 to 6: the left of a shown pair, "--" for a hidden one, "?" when its label and
    // bar disagree. "70 310 550 790 -- --"
    QString marks() const;

    bool isShown(const QString &control) const;
    bool knows(const QString &control) const { return shown_.contains(control); }
    bool levelChecked(int level) const { return checked_.at(level - 1); }
    int markLeft(int k) const { return markLefts_.at(k - 1); }
    int ptLeft() const { return ptLeft_; }
    int pt2Left() const { return pt2Left_; }
    QString deno() const { return deno_; }
    QString nume() const { return nume_; }
    DiscColour disc() const { return disc_; }
    int gauge() const { return gauge_; }
    const QStringList &messages() const { return messages_; }

    // Runs while a message box is up, before it is closed.
    std::function<void(const QString &text)> whileMessageUp;

private:
    void setGroup(const QStringList &group, bool shown);
    void record(const QString &entry) { log_.append(entry); }

    QMap<QString, bool> shown_;
    QList<int> markLefts_;
    QList<bool> checked_{false, false, false};
    int ptLeft_ = 62;
    int pt2Left_ = 30; // where the layout puts the red point before any correction
    QString deno_;
    QString nume_;
    DiscColour disc_ = DiscColour::red;
    int gauge_ = 0;
    QStringList messages_;
    QStringList log_;
};

} // namespace volmik
