#!/usr/bin/env bash
# Runs the Win32 grid window's frame bench of the mingw build under wine, on a virtual X display large enough
# for its full-HD view, in a fresh 64-bit prefix with the Japanese grid font, deleted afterwards.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/mingw/bench/win32_grid_paint_bench.exe"

if ! command -v wine >/dev/null 2>&1; then
  echo "wine-grid-paint-bench: wine is not installed"
  exit 0
fi
if [ -z "${QV_WINE_ON_XVFB:-}" ]; then
  exec env QV_WINE_ON_XVFB=1 xvfb-run -a -s "-screen 0 1984x1200x24" bash "$0" "$@"
fi

source "$root/scripts/wine-prefix.sh"
start_wine_prefix "$root"
wine "$bench" "$@"
