#!/usr/bin/env bash
# Runs the cross-built test programs of the mingw build under wine, where wine is installed. Each run gets a fresh
# 64-bit prefix in a temporary folder, deleted afterwards, with wine's null graphics driver: windows and
# single-threaded COM work without a display. The test host registers itself in that prefix for the host's ProgID.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/mingw"

if ! command -v wine >/dev/null 2>&1; then
  echo "wine-tests: wine is not installed, so the Windows test programs are built but not run"
  exit 0
fi

scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask to download.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
# The graphics driver is chosen when the wine session starts: end this one.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
wine "$build/tests/wincom/wincom_test_host.exe" /register 'C:\windows\temp\qv_host_interfaces.tlb'

failed=()
while IFS= read -r program; do
  echo "== $(basename "$program")"
  if ! timeout 900 wine "$program"; then
    failed+=("$(basename "$program")")
  fi
done < <(find "$build/tests" -name '*_tests.exe' | sort)

if [ ${#failed[@]} -gt 0 ]; then
  echo "wine-tests: failed: ${failed[*]}"
  exit 1
fi
echo "wine-tests: all test programs passed under $(wine --version)"
