#!/bin/bash
# Plays start-up, one series and quit under valgrind's memcheck, in a Debug build without
# sanitizers (build/memcheck), on the offscreen platform. Fails on any memory error and on any
# block valgrind calls definitely lost, but for the Qt reports that tools/memcheck/qt.supp lists.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps

cmake -S . -B build/memcheck -DCMAKE_BUILD_TYPE=Debug -DVOLMIK_WERROR=ON \
    -DVOLMIK_BUILD_TESTS=OFF >/dev/null
cmake --build build/memcheck -j "$(nproc)" --target volmik-memcheck-run

QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 valgrind --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite --suppressions=tools/memcheck/qt.supp \
    build/memcheck/tools/memcheck/volmik-memcheck-run
