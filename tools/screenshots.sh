#!/bin/bash
# Saves a screenshot of a question and one of a correction into docs/, under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target volmik-screenshots
xvfb-run -a -s '-screen 0 1280x800x24' build/release/tools/screenshots/volmik-screenshots docs
echo "written: docs/question.png docs/correction.png"
