#pragma once

#include "random.h"

#include <QList>
#include <QtGlobal>

namespace volmik
{

// Gives the values of its script in order; a draw past the end of the script, or a value the
// draw could not give, stops the test run.
class ScriptedRandom final : public RandomSource
{
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(const QList<int> &script) : script_(script) {}

    int draw(int count) override
    {
        if (next_ >= script_.size())
            qFatal("the script ran out: draw(%d) asked after its %lld values", count,
                   static_cast<long long>(script_.size()));
        const int value = script_[next_++];
        if (value < 0 || value >= count)
            qFatal("scripted value %d (number %lld) cannot come from draw(%d)", value,
                   static_cast<long long>(next_), count);
        counts_.append(count);
        return value;
    }

    void append(const QList<int> &values) { script_ += values; }
    bool atEnd() const { return next_ == script_.size(); }
    // The count of every draw so far, in order.
    const QList<int> &counts() const { return counts_; }

private:
    QList<int> script_;
    qsizetype next_ = 0;
    QList<int> counts_;
};

// Walks every sequence of draws depth-first: run the code once per sequence, then call next()
// until it returns false. Only the first `depth` draws of a run are walked; later draws give 0,
// so that a loop that redraws until a value fits still ends.
class EnumeratingRandom final : public RandomSource
{
public:
    explicit EnumeratingRandom(int depth) : depth_(depth) {}

    int draw(int count) override
    {
        if (at_ < path_.size()) {
            const Draw &d = path_[at_++];
            if (d.count != count)
                qFatal("the same earlier draws led to draw(%d), then to draw(%d)", d.count, count);
            return d.value;
        }
        if (++at_ > depth_ + 1000)
            qFatal("a run keeps drawing: %lld draws", static_cast<long long>(at_));
        if (at_ <= depth_)
            path_.append({0, count});
        return 0;
    }

    // Prepares the next sequence; false once every sequence has been run.
    bool next()
    {
        if (at_ < path_.size())
            qFatal("a run stopped before the draws that the previous one made");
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
