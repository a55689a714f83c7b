#!/usr/bin/env bash
# Makes a picture of the Windows program's main window under wine on a virtual X display (1024 x 768), after 取得
# has read a small table from the in-memory host:
#   scripts/wine-screenshot.sh [OUT.png] [--dpi N] [--pending]
# OUT.png defaults to docs/win32_main_window.png; --dpi sets the display's resolution (96 unless told), --pending
# leaves one cell of each state 更新 shows.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/docs/win32_main_window.png"
dpi=96
pending=()
while [ $# -gt 0 ]; do
  case "$1" in
    --dpi) dpi="$2"; shift 2 ;;
    --pending) pending=(--pending); shift ;;
    *) out="$(realpath -m "$1")"; shift ;;
  esac
done
if [ -z "${QV_WINE_ON_XVFB:-}" ]; then
  exec env QV_WINE_ON_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$out" --dpi "$dpi" "${pending[@]}"
fi
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target win32_window_picture
source "$root/scripts/wine-prefix.sh"
start_wine_prefix "$root"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# The resolution is read when a wine session starts.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
wine "$root/build/mingw/tests/win32/win32_window_picture.exe" "$scratch/window.bmp" "${pending[@]}"
/usr/bin/python3 "$root/scripts/bmp_to_png.py" "$scratch/window.bmp" "$out"
echo "wrote $out"
