#pragma once

#include "outcome.h"
#include "random.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QtGlobal>

namespace volmik
{

// Gives the values of its script in order; a draw past the end of the script, or a value the
// draw could not give, fails the running test and gives a value the draw can give.
class ScriptedRandom final : public RandomSource
{
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(const QList<int> &script) : script_(script) {}

    int draw(int count) override
    {
        counts_.append(count);
        if (next_ >= script_.size()) {
            reportToRunningTest(
                FAILED(QStringLiteral("the script ran out: draw(%1) asked after its "
                                      "%2 values")
                           .arg(count)
                           .arg(script_.size())));
            // Every value in turn, so that a loop that waits for one that fits still ends.
            return static_cast<int>(++pastTheEnd_ % count);
        }
        const int value = script_[next_++];
        if (value < 0 || value >= count) {
            reportToRunningTest(FAILED(QStringLiteral("scripted value %1 (number %2) cannot come "
                                                      "from draw(%3)")
                                           .arg(value)
                                           .arg(next_)
                                           .arg(count)));
            return 0;
        }
        return value;
    }

    void append(const QList<int> &values) { script_ += values; }
    bool atEnd() const { return next_ == script_.size(); }
    // The count of every draw so far, in order.
    const QList<int> &counts() const { return counts_; }

private:
    QList<int> script_;
    qsizetype next_ = 0;
    qsizetype pastTheEnd_ = 0; // draws asked after the script ran out
    QList<int> counts_;
};

// Walks every sequence of draws depth-first: run the code once per sequence, then call next()
// until it returns false. Only the first `depth` draws of a run are walked; later draws give 0,
// so that a loop that redraws until a value fits still ends. A run that draws otherwise than the
// one before, or without end, fails the running test.
class EnumeratingRandom final : public RandomSource
{
public:
    explicit EnumeratingRandom(int depth) : depth_(depth) {}

    int draw(int count) override
    {
        if (at_ < path_.size()) {
            const Draw &d = path_[at_++];
            if (d.count != count) {
                reportToRunningTest(FAILED(QStringLiteral("the same earlier draws led to draw(%1), "
                                                          "then to draw(%2)")
                                               .arg(d.count)
                                               .arg(count)));
                return d.value < count ? d.value : 0;
            }
            return d.value;
        }
        if (++at_ > depth_ + 1000) {
            if (at_ == depth_ + 1001)
                reportToRunningTest(
                    FAILED(QStringLiteral("a run keeps drawing: %1 draws").arg(at_)));
            // Every value in turn, so that a loop that waits for one that fits still ends.
            return static_cast<int>(at_ % count);
        }
        if (at_ <= depth_)
            path_.append({0, count});
        return 0;
    }

    // Prepares the next sequence; false once every sequence has been run.
    bool next()
    {
        if (at_ < path_.size()) {
            reportToRunningTest(FAILED(
                QStringLiteral("a run stopped before the draws that the previous one made")));
            return false;
        }
        at_ = 0;
        while (!path_.isEmpty() && path_.last().value + 1 == path_.last().count)
            path_.removeLast();
        if (path_.isEmpty())
            return false;
        ++path_.last().value;
        return true;
    }

private:
    struct Draw {
        int value;
        int count;
    };
    int depth_;
    QList<Draw> path_;
    qsizetype at_ = 0;
};

} // namespace volmik
