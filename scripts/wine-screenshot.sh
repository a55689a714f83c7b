#!/usr/bin/env bash
# Makes docs/win32_main_window.png: the Windows program's main window under wine on a virtual X display, after
# 取得 has read a small table from the in-memory host.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${QV_WINE_ON_XVFB:-}" ]; then
  exec env QV_WINE_ON_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target win32_window_picture
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
wineboot -i >/dev/null 2>&1
bash "$root/scripts/wine-japanese-fonts.sh"
# The fonts are read when a wine session starts.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
wine "$root/build/mingw/tests/win32/win32_window_picture.exe" "$scratch/window.bmp"
/usr/bin/python3 "$root/scripts/bmp_to_png.py" "$scratch/window.bmp" "$root/docs/win32_main_window.png"
echo "wrote docs/win32_main_window.png"
