#!/usr/bin/env bash
# Takes the picture of the main window shown in the README: builds the small program that loads a table from
# the in-memory host and runs it on a virtual X display, so that the window is drawn with the installed fonts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

output="${1:-docs/main_window.png}"
mkdir -p "$(dirname "$output")"
cmake --preset dev >/dev/null
cmake --build --preset dev -j 2 --target window_screenshot
# Further arguments go to the program: --pending shows the cells an update has yet to write.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" build/dev/tests/gui/window_screenshot "$output" "${@:2}"
echo "$output"
