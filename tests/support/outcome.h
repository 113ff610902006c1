#pragma once

#include <QDebug>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include <source_location>
#include <type_traits>
#include <utility>

namespace volmik
{

// What became of a helper's job: done, or what went wrong and where it was found, with the
// helpers the failure was passed up through on its way to the test. A failure the running test
// already carries (a test double reported it, or a test's own check in a callback failed) stops
// the helpers too, and is not reported twice.
class [[nodiscard]] Outcome
{
public:
    // Done.
    Outcome() = default;

    // Use FAILED(why), which names the place.
    static Outcome failure(QString why, const char *file, int line)
    {
        Outcome o;
        o.failed_ = true;
        o.why_ = why.isEmpty() ? QStringLiteral("failed") : std::move(why);
        o.file_ = file;
        o.line_ = line;
        return o;
    }
    // The running test has failed already; the helper stops there.
    static Outcome testHasFailed(const char *file, int line)
    {
        Outcome o = failure(QStringLiteral("the running test has failed"), file, line);
        o.reported_ = true;
        return o;
    }

    bool ok() const { return !failed_; }
    // Empty when done.
    const QString &why() const { return why_; }
    const char *file() const { return file_; }
    int line() const { return line_; }
    // Whether the running test already carries this failure.
    bool reported() const { return reported_; }

    // The same failure, passed up through `file`:`line`.
    Outcome through(const char *file, int line) const
    {
        Outcome o = *this;
        const QString here = place(file, line);
        // waitUntil() names its caller's line, which ENSURE_DONE names again.
        if (!o.ok() && (o.trail_.isEmpty() ? place(file_, line_) : o.trail_.last()) != here)
            o.trail_ << here;
        return o;
    }
    // Where it was found, then each helper it came up through: "hands.cpp:40, pupil.cpp:61".
    QString where() const
    {
        if (ok())
            return {};
        return (QStringList{place(file_, line_)} + trail_).join(QStringLiteral(", "));
    }
    // What a test's log or a tool's message says of it.
    QString message() const
    {
        return ok() ? QString() : why_ + QStringLiteral(" (at ") + where() + ')';
    }

private:
    static QString place(const char *file, int line)
    {
        return QStringLiteral("%1:%2")
            .arg(QFileInfo(QString::fromLocal8Bit(file)).fileName())
            .arg(line);
    }

    bool failed_ = false;
    bool reported_ = false;
    QString why_;
    const char *file_ = nullptr;
    int line_ = 0;
    QStringList trail_;
};

// For what the game calls and cannot hand an error back to (the test doubles): the failure goes
// to the running test, at the place that found it, and the caller goes on with a harmless value.
inline void reportToRunningTest(const Outcome &outcome)
{
    if (!outcome.ok() && !outcome.reported())
        QTest::qFail(qPrintable(outcome.message()), outcome.file(), outcome.line());
}

// Processes events, as QTRY_* does, until `condition` holds, for up to `timeout` ms; `why` when
// it never did.
template<class Condition>
Outcome waitUntil(Condition &&condition, int timeout, const QString &why,
                  std::source_location where = std::source_location::current())
{
    if (QTest::qWaitFor(std::forward<Condition>(condition), timeout))
        return {};
    return Outcome::failure(QStringLiteral("%1, after %2 ms").arg(why).arg(timeout),
                            where.file_name(), int(where.line()));
}

namespace reporting
{

template<class Value> QString shown(const Value &value)
{
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

// What QCOMPARE would say of `actual` and `expected`, when they differ.
template<class Actual, class Expected>
Outcome compared(const Actual &actual, const Expected &expected, const char *actualText,
                 const char *expectedText, const char *file, int line)
{
    if (actual == expected)
        return {};
    const QString wanted = shown(expected);
    // The expected value's expression too, unless it is that value written out.
    const QString named = wanted == QLatin1String(expectedText)
                              ? QString()
                              : QStringLiteral(" (%1)").arg(QLatin1String(expectedText));
    return Outcome::failure(QStringLiteral("%1 is %2, expected %3%4")
                                .arg(QLatin1String(actualText), shown(actual), wanted, named),
                            file, line);
}

// The outcome of a call: a helper's own, or for a call that returns nothing (a test's callback
// that checks with QVERIFY), whether the running test still stands.
template<class Call> Outcome outcomeOf(Call &&call, const char *file, int line)
{
    using Result = decltype(call());
    static_assert(std::is_void_v<Result> || std::is_same_v<Result, Outcome>,
                  "a helper returns an Outcome, or nothing");
    if constexpr (std::is_void_v<Result>) {
        call();
    } else {
        const Outcome outcome = call();
        if (!outcome.ok())
            return outcome.through(file, line);
    }
    if (QTest::currentTestFailed())
        return Outcome::testHasFailed(file, line);
    return {};
}

// True when the test is to stop here: the call failed, and its failure has been reported at
// `file`:`line`, the caller's place, or the running test had failed already.
template<class Call> bool stopped(Call &&call, const char *file, int line)
{
    using Result = decltype(call());
    static_assert(std::is_void_v<Result> || std::is_same_v<Result, Outcome>,
                  "STEP takes a helper that returns an Outcome, or nothing");
    if constexpr (!std::is_void_v<Result>) {
        const Outcome outcome = call();
        if (!outcome.ok() && !outcome.reported()) {
            QTest::qFail(qPrintable(outcome.message()), file, line);
            return true;
        }
    } else {
        call();
    }
    return QTest::currentTestFailed();
}

} // namespace reporting

} // namespace volmik

// A failure found here.
#define FAILED(why) ::volmik::Outcome::failure((why), __FILE__, __LINE__)

// In a helper that returns an Outcome: returns FAILED(why) unless `condition` holds. `why` is
// made only then.
#define ENSURE(condition, why)                                                                     \
    do {                                                                                           \
        if (!(condition))                                                                          \
            return FAILED(why);                                                                    \
    } while (false)

// In a helper that returns an Outcome: as QCOMPARE, both values shown when they differ.
#define ENSURE_EQUAL(actual, expected)                                                             \
    do {                                                                                           \
        if (::volmik::Outcome compared_ = ::volmik::reporting::compared(                           \
                (actual), (expected), #actual, #expected, __FILE__, __LINE__);                     \
            !compared_.ok())                                                                       \
            return compared_;                                                                      \
    } while (false)

// In a helper that returns an Outcome: calls another helper, and returns its failure, passed up
// through here, or stops when the running test has failed meanwhile.
#define ENSURE_DONE(call)                                                                          \
    do {                                                                                           \
        if (::volmik::Outcome done_ =                                                              \
                ::volmik::reporting::outcomeOf([&] { return call; }, __FILE__, __LINE__);          \
            !done_.ok())                                                                           \
            return done_;                                                                          \
    } while (false)
