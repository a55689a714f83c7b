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

scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

wineboot -i >/dev/null 2>&1
bash "$root/scripts/wine-japanese-fonts.sh"
wineserver -k >/dev/null 2>&1 || true
wineserver -w
wine "$bench" "$@"
