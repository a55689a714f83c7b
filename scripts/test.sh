#!/usr/bin/env bash
# Installs what is missing, builds everything (native and the Windows cross-build of the core)
# and runs every test. This is the one command CI runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/setup.sh

jobs="$(nproc)"
cmake --preset dev
cmake --build --preset dev -j "$jobs"

cmake --preset mingw
cmake --build --preset mingw -j "$jobs"
bash scripts/wine-tests.sh

# Qt tests need a display platform and the host tests a session bus; neither exists in CI.
export QT_QPA_PLATFORM=offscreen
dbus-run-session -- ctest --preset dev -j "$jobs"
