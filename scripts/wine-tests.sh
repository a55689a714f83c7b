#!/usr/bin/env bash
# Runs the cross-built test programs of the mingw build under wine, where wine is installed. Each run gets a fresh
# 64-bit prefix in a temporary folder, deleted afterwards, and a virtual X display (Xvfb): the Win32 shell's
# tests need windows that really exist, which wine's null graphics driver does not make. The test host
# registers itself in that prefix for the host's ProgID.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/mingw"

if ! command -v wine >/dev/null 2>&1; then
  echo "wine-tests: wine is not installed, so the Windows test programs are built but not run"
  exit 0
fi

# The whole run, wine's own processes included, goes to one virtual display that ends with it.
if [ -z "${QV_WINE_ON_XVFB:-}" ]; then
  exec env QV_WINE_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

source "$root/scripts/wine-prefix.sh"
start_wine_prefix "$root"
wine "$build/tests/wincom/wincom_test_host.exe" /register 'C:\windows\temp\qv_host_interfaces.tlb'

failed=()
while IFS= read -r program; do
  echo "== $(basename "$program")"
  if ! timeout 900 wine "$program"; then
    failed+=("$(basename "$program")")
  fi
done < <(find "$build/tests" -name '*_tests.exe' | sort)

# The Windows program's layout again on a display set to 144 dots per inch: every place and font scaled from the
# design's 96.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w
echo "== win32_shell_tests.exe at 144 dots per inch"
if ! QV_EXPECT_DPI=144 timeout 900 wine "$build/tests/win32/win32_shell_tests.exe" \
    --gtest_filter='MainWindowTest.EveryControl*:MainWindowTest.ControlsUse*:MainWindowTest.FourStatus*:GridViewTest.*:GridKeysTest.Typing*:PendingViewTest.*:KeyboardUseTest.Tab*:Kept*'; then
  failed+=("win32_shell_tests.exe at 144 dots per inch")
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "wine-tests: failed: ${failed[*]}"
  exit 1
fi
echo "wine-tests: all test programs passed under $(wine --version)"
