#!/usr/bin/env bash
# Builds the tool and the stand-in host, starts the host with a drawing (the bundled sample unless one is given)
# and then the tool, on the session bus (a private one when there is none). Closing the tool ends the host too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
drawing="$(realpath "${1:-samples/parts_list.dxf}")"

if [ -z "${QV_RUN_BUILT:-}" ]; then
  bash scripts/setup.sh
  cmake --preset dev
  cmake --build --preset dev -j "$(nproc)" --target Qorvex_Vantoro Qorvex_Vantoro_Host
  export QV_RUN_BUILT=1
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; start this from a desktop session (the tests run without one: scripts/test.sh)" >&2
  exit 1
fi

# The tool finds the host through the session bus; give both one of their own when the desktop has none.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- bash "$0" "$drawing"
fi

build/dev/standin/app/Qorvex_Vantoro_Host "$drawing" &
host=$!
trap 'kill "$host" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
       string:BricscadApp.AcadApplication 2>/dev/null | grep -q 'boolean true'; then
    break
  fi
  sleep 0.1
done
build/dev/app/qt/Qorvex_Vantoro
