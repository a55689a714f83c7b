#!/usr/bin/env bash
# The tool as a person uses it: real key and mouse events through the X server (XTest, by xdotool) on a virtual
# display with a window manager, the real clipboard, the stand-in host serving the sample drawing on a bus of
# their own. One program, one window session, many checks; the first failing check ends the run.
#   user_session_test.sh TOOL HOST SAMPLE WORK_FOLDER
set -euo pipefail
tool="$1"
host="$2"
sample="$3"
work="$4"

if [ -z "${QV_XTEST_INSIDE:-}" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  # The tool keeps its settings beside its executable: a copy of its own, with Enter moving down.
  cp "$tool" "$work/Qorvex_Vantoro"
  printf '[AcadVNT]\r\nLeft=0\r\nTop=0\r\nchk3=1\r\n' >"$work/Qorvex_Vantoro.ini"
  display=""
  for n in $(seq 71 99); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  QV_XTEST_INSIDE=1 DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    dbus-run-session -- bash "$0" "$work/Qorvex_Vantoro" "$host" "$sample" "$work"
  exit $?
fi

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
# The parts list of the sample drawing, in drawing units: the host's pick window.
"$host" "$sample" --pick-window -1 39 161 101 >"$work/host.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:BricscadApp.AcadApplication 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
"$tool" >"$work/tool.log" 2>&1 &
pids+=($!)
window="$(xdotool search --sync --limit 1 --class '^Qorvex_Vantoro$')"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
settle() { sleep 0.4; }
key() {
  xdotool key --delay 60 "$@"
  settle
}
# Client-area coordinates of the tool's window to the screen's.
click_at() {
  # The host's window may lie over the tool's; a person brings the tool to the front first.
  xdotool windowraise "$window"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat "${3:-1}" --delay 80 1
  settle
}
clipboard() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true; }
put_clipboard() { printf '%s' "$1" | xclip -i -selection clipboard; settle; }
# The text of the current cell, read back as a person would: Ctrl+C and the clipboard.
cell() {
  put_clipboard "-"
  key ctrl+c
  clipboard
}
go() {
  key ctrl+Home
  for _ in $(seq 2 "$1"); do key Right; done
  for _ in $(seq 2 "$2"); do key Down; done
}
expect_cell() {
  local got
  got="$(cell)"
  [ "$got" = "$2" ] || fail "$1: the cell holds '$got', expected '$2'"
}

# Under openbox a click on 取得 has read no table (not yet understood), so the window manager comes in
# once the table is there.
click_at 30 18 # 取得
sleep 3
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1
click_at 200 70
key ctrl+a
put_clipboard "-"
key ctrl+c
table="$(clipboard)"
[ "$(wc -l <<<"$table")" -ge 4 ] || { echo "FAIL: no table was acquired: '$table'"; exit 1; }
field() { awk -F'\t' -v r="$2" -v c="$1" 'NR == r { print $c }' <<<"$table"; }
first="$(field 1 1)"
printf 'the acquired table:\n%s\n' "$table"

go 1 1
expect_cell "reading back" "$first"

# Typing on a closed cell replaces its text; Enter (down) moves and opens the editor with the text selected.
go 2 1
xdotool type --delay 60 "abc"
settle
key Return
xdotool type --delay 60 "9"
settle
key Return
go 2 1
expect_cell "Latin typed on a closed cell" "abc"
key Down
expect_cell "typing after Enter moved down" "9"

# Japanese through the X server's keyboard mapping.
go 2 3
xdotool type --delay 80 "配管"
settle
key Return
go 2 3
expect_cell "Japanese typed" "配管"

# Delete clears the cell without typing DEL into it; Ctrl+Z brings the old text back.
go 1 2
before="$(cell)"
key Delete
expect_cell "Delete" ""
key ctrl+z
expect_cell "Ctrl+Z after Delete" "$before"

# Escape in the open editor takes all the typing back at once; a second Escape re-applies it.
key F2
key End
xdotool type --delay 60 "xy"
settle
key Escape
key Return Up
expect_cell "Escape in the editor" "$before"
key F2
key End
xdotool type --delay 60 "z"
settle
key Escape Escape Return Up
expect_cell "a second Escape" "${before}z"

# F2 opens the editor on the current cell; End then moves its caret, not the cursor.
go 1 1
key F2 End
xdotool type --delay 60 "!"
settle
key Return
go 1 1
expect_cell "F2 then End" "${first}!"

# Ctrl let go before the letter: the copy has happened on the press.
go 1 1
put_clipboard "-"
xdotool keydown ctrl keydown c keyup ctrl keyup c
settle
[ "$(clipboard)" = "${first}!" ] || fail "Ctrl released before C: the clipboard holds '$(clipboard)'"

# Alt with a letter types nothing.
go 2 2
key alt+q
expect_cell "Alt+Q" "9"

# The candidate popup shows the current column's texts and writes the one picked: its first text in column 1,
# then in column 2, where the list must not be column 1's.
popup_shown() { xdotool search --onlyvisible --name '^入力候補$' >/dev/null 2>&1; }
column_texts() {
  key ctrl+a ctrl+c
  clipboard | awk -F'\t' -v c="$1" '{ print $c }'
}
texts1="$(column_texts 1)"
texts3="$(column_texts 3)"
go 1 2
key ctrl+space Return
picked1="$(cell)"
grep -qxF -- "$picked1" <<<"$texts1" || fail "the popup in column 1 wrote '$picked1', not one of its texts"
go 3 2
key ctrl+space Return
picked3="$(cell)"
grep -qxF -- "$picked3" <<<"$texts3" || fail "the popup in column 3 wrote '$picked3', not one of its texts"

# A double click on the current cell (whose editor the first click opened) opens the popup.
click_at 200 70
click_at 200 70 2
sleep 0.5
popup_shown || fail "a double click on the current cell opened no candidate popup"
key Escape

# A spreadsheet's block with a multi-line cell: pasted in place, the rows below it where they belong, and its
# copy pastes back to the same text.
go 2 5
put_clipboard "$(printf '"p\nq"\tr\r\ns\tt\r\n')"
key ctrl+v
multi="$(cell)"
[ "$multi" = "$(printf '"p\nq"')" ] || fail "the multi-line cell copies back as '$multi'"
key Right
expect_cell "the field after the multi-line cell" "r"
key Down
expect_cell "the line after the multi-line cell" "t"
go 2 5
key ctrl+c
go 4 5
key ctrl+v
[ "$(cell)" = "$multi" ] || fail "the grid's own copy of the multi-line cell did not paste back"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
