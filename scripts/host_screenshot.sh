#!/usr/bin/env bash
# Renders the stand-in host's window showing the sample drawing to docs/host_window.png, without a display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

cmake --preset dev >/dev/null
cmake --build --preset dev -j 2 --target Qorvex_Vantoro_Host
mkdir -p docs
QT_QPA_PLATFORM=offscreen build/dev/standin/app/Qorvex_Vantoro_Host samples/parts_list.dxf \
    --screenshot docs/host_window.png
echo "docs/host_window.png written"
