#pragma once

#include "outcome.h"

// The one way a helper's failure reaches the test: the helper returns an Outcome (outcome.h),
// done or what went wrong and where. A helper that calls another passes its failure up with
// ENSURE_DONE; a test, or a test's own helper that returns nothing, wraps the call in STEP, which
// reports the failure with the caller's file and line (the helper's place in its message) and
// stops there. A test's own helpers may still check with QVERIFY and return nothing: STEP stops
// when the running test has failed. Tools print the Outcome's message instead. The test doubles,
// which the game calls and which cannot hand an error back, report it to the running test with
// reportToRunningTest() and go on with a harmless value.

#define STEP(call)                                                                                 \
    do {                                                                                           \
        if (::volmik::reporting::stopped([&] { return call; }, __FILE__, __LINE__))                \
            return;                                                                                \
    } while (false)
