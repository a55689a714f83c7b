#!/usr/bin/env bash
# Builds the tool and the stand-in host, starts the host with a drawing (the bundled sample unless one is given)
# and then the tool, on the session bus (a private one when there is none). Closing the tool ends the host too.
#
# Without a display it runs one scripted round instead, on a virtual display (Xvfb) with the bundled sample:
# acquire the parts list, change a cell, empty one, fill an empty one, update, save; the pictures of both windows
# and the saved drawing are left in build/run/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
sample="$root/samples/parts_list.dxf"
drawing="$(realpath "${1:-$sample}")"
round_folder="${QV_RUN_FOLDER:-$root/build/run}"
# The parts list of the sample drawing, in drawing units: the scripted pick's window.
sample_parts_window=(-1 39 161 101)

if [ -z "${QV_RUN_BUILT:-}" ]; then
  bash scripts/setup.sh
  cmake --preset dev
  cmake --build --preset dev -j "$(nproc)" --target Qorvex_Vantoro Qorvex_Vantoro_Host Qorvex_Vantoro_Round
  export QV_RUN_BUILT=1
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ "$drawing" != "$sample" ]; then
    echo "run: no display; the scripted round works on the bundled sample only" >&2
    exit 1
  fi
  echo "run: no display; running a scripted round on a virtual display, results in build/run/"
  export QV_RUN_SCRIPTED=1
  # On the virtual X display, whatever platform the caller's environment names.
  export QT_QPA_PLATFORM=xcb
  exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0"
fi

# The tool finds the host through the session bus; give both one of their own when the desktop has none.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- bash "$0" "$drawing"
fi

host_options=()
# The scripted round steers the host through its test controls; a person's host serves none.
[ -n "${QV_RUN_SCRIPTED:-}" ] && host_options=(--pick-window "${sample_parts_window[@]}" --test-controls)
build/dev/standin/app/Qorvex_Vantoro_Host "$drawing" "${host_options[@]}" &
host=$!
trap 'kill "$host" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
       string:BricscadApp.AcadApplication 2>/dev/null | grep -q 'boolean true'; then
    break
  fi
  sleep 0.1
done

if [ -n "${QV_RUN_SCRIPTED:-}" ]; then
  build/dev/scripted/Qorvex_Vantoro_Round "$round_folder"
else
  build/dev/ui/qt/Qorvex_Vantoro
fi
