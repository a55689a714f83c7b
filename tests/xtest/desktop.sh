# A person's desktop for the display-server tests, sourced by each of them: a virtual X display with a window
# manager and a session bus of its own, the tool as a copy with its own settings, and the keys, clicks and
# clipboard a person uses. xdotool sends the events through XTest.

# A copy of the tool in the work folder: it keeps its settings beside its executable, here with Enter moving
# down and the window near the screen's top left corner, where the candidate popup finds no room above a cell.
prepare_tool_copy() { # TOOL WORK
  rm -rf "$2"
  mkdir -p "$2"
  cp "$1" "$2/Qorvex_Vantoro"
  printf '[AcadVNT]\r\nLeft=20\r\nTop=40\r\nchk3=1\r\n' >"$2/Qorvex_Vantoro.ini"
}

# Runs the script again, with its arguments, on a free virtual display and a session bus of its own; the
# script knows it is there by QV_XTEST_INSIDE. The server itself takes a free display number and writes it
# once it listens: two tests looking for a free number at the same moment took the same one.
run_on_virtual_display() { # WORK SCRIPT ARGS...
  local work="$1" display=""
  shift
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=":$(head -n 1 "$work/display")"
  [ "$display" != ":" ] || { echo "FAIL: the virtual display did not start: $(cat "$work/xvfb.log")"; exit 1; }
  QV_XTEST_INSIDE=1 DISPLAY="$display" QT_QPA_PLATFORM=xcb dbus-run-session -- bash "$@"
}

# The window manager is there before any window, as on a person's desktop. Its process joins pids, which the
# script kills on leaving.
start_window_manager() { # WORK
  openbox >"$1/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

# Until the stand-in host serves its automation model on the session bus.
wait_for_host() {
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:BricscadApp.AcadApplication 2>/dev/null | grep -q 'boolean true' && break
    sleep 0.1
  done
}

settle() { sleep 0.4; }
key() {
  xdotool key --delay 60 "$@"
  settle
}
# A click at a point of the tool's client area ($window), repeated $3 times. xdotool's window geometry is no way
# to get there: under a window manager that frames windows it gives the client's position with the frame's
# offset added once more.
click_at() {
  # The host's window may lie over the tool's; a person brings the tool to the front first.
  xdotool windowraise "$window"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" "$1" "$2" click --repeat "${3:-1}" --delay 80 1
  settle
}
clipboard() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true; }
# xclip stays to serve the text until another program takes the clipboard; it must not hold the output of a
# command substitution it runs in open, or that substitution waits for it.
put_clipboard() {
  printf '%s' "$1" | xclip -i -selection clipboard >/dev/null
  settle
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The script's end: how many checks failed, and its exit status.
report_checks() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed"
    exit 1
  fi
  echo "all checks passed"
}
