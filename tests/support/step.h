#pragma once

#include <QString>
#include <QTest>

#include <type_traits>

// The one way a helper's failure reaches the test. A helper either checks with QVERIFY and
// returns, or returns what went wrong as a text (empty when it did its job); a test, or a helper
// that calls another, wraps the call in STEP, which reports the failure with the caller's file and
// line and stops there. Tools print the returned text instead. The test doubles, which the game
// calls and which cannot hand an error back, fail the running test alone with QTest::qFail and go
// on with a harmless value.

namespace volmik::reporting
{

// True when the call failed: it checked and failed, or it returned what went wrong.
template<class Call> bool failed(Call &&call, const char *file, int line)
{
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
    } else {
        const QString error = call();
        if (!error.isEmpty()) {
            QTest::qFail(qPrintable(error), file, line);
            return true;
        }
    }
    return QTest::currentTestFailed();
}

} // namespace volmik::reporting

#define STEP(call)                                                                                 \
    do {                                                                                           \
        if (::volmik::reporting::failed([&] { return call; }, __FILE__, __LINE__))                 \
            return;                                                                                \
    } while (false)
