#pragma once

#include <QTest>

// Helpers check with QVERIFY and return; the caller stops as soon as one of them failed.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
