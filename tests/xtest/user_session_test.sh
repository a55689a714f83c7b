#!/usr/bin/env bash
# The tool as a person uses it: real key and mouse events through the X server (XTest, by xdotool) on a virtual
# display with a window manager, a Japanese input method (ibus with Anthy), the real clipboard, the stand-in host
# serving the sample drawing on a bus of their own. One program, one window session, many checks; a failed check
# is counted, a broken session ends the run.
#   user_session_test.sh TOOL HOST SAMPLE WORK_FOLDER
set -euo pipefail
tool="$1"
host="$2"
sample="$3"
work="$4"

source "$(dirname "$0")/desktop.sh"

if [ -z "${QV_XTEST_INSIDE:-}" ]; then
  prepare_tool_copy "$tool" "$work"
  run_on_virtual_display "$work" "$0" "$work/Qorvex_Vantoro" "$host" "$sample" "$work"
  exit $?
fi

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
start_window_manager "$work"

# A Japanese desktop's input method: ibus with Anthy, which starts in Latin input and passes keys on until the
# person switches kana on with 半角/全角. Its daemon, its settings (in files, not the desktop's settings service)
# and its dictionary live in folders of the session's own; Qt finds the daemon's address under the same
# XDG_CONFIG_HOME. Anthy's launcher runs the python3 found first on the PATH, which must be Debian's, the one with
# the GObject bindings.
ime="$work/ibus"
mkdir -p "$ime/config" "$ime/cache" "$ime/home"
ime_env=(HOME="$ime/home" XDG_CONFIG_HOME="$ime/config" XDG_CACHE_HOME="$ime/cache" GSETTINGS_BACKEND=keyfile
  PATH="/usr/bin:$PATH")
env "${ime_env[@]}" ibus-daemon --panel=disable --emoji-extension=disable --config=disable --cache=refresh \
  >"$work/ibus.log" 2>&1 &
pids+=($!)
ime_address=""
for _ in $(seq 100); do
  ime_address="$(env "${ime_env[@]}" ibus address 2>/dev/null || true)"
  [[ "$ime_address" == unix:* ]] && break
  sleep 0.1
done
[[ "$ime_address" == unix:* ]] || { echo "FAIL: ibus-daemon did not start: $(cat "$work/ibus.log")"; exit 1; }
# `ibus engine` also runs setxkbmap for the engine's keyboard layout and reports failure when there is none to
# run; the session keeps the layout xdotool types with, so the switch is checked by asking back.
env "${ime_env[@]}" ibus engine anthy >/dev/null 2>&1 || true
[ "$(env "${ime_env[@]}" ibus engine 2>/dev/null)" = anthy ] || { echo "FAIL: ibus did not take up Anthy"; exit 1; }

# The parts list of the sample drawing, in drawing units: the host's pick window.
"$host" "$sample" --pick-window -1 39 161 101 --test-controls >"$work/host.log" 2>&1 &
host_pid=$!
pids+=($host_pid)
wait_for_host
XDG_CONFIG_HOME="$ime/config" QT_IM_MODULE=ibus "$tool" >"$work/tool.log" 2>&1 &
pids+=($!)
window="$(xdotool search --sync --limit 1 --class '^Qorvex_Vantoro$')"

# The window opens where its settings put it: the top of its frame at Top (40), as it was saved. A busy machine
# may take seconds to frame it.
for _ in $(seq 300); do
  extents="$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')"
  [ -n "$extents" ] && break
  sleep 0.1
done
sleep 0.5
client_top="$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')"
frame_top=$((client_top - $(cut -d, -f3 <<<"$extents")))
[ "$frame_top" = 40 ] || fail "the window's frame opened at y = $frame_top, not at its saved 40"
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

# Every call the host answers waits this long first, so that 取得 and 更新 run a while on the small sample.
slow_host() {
  dbus-send --session --print-reply --dest=BricscadApp.AcadApplication /StandIn QorvexVantoro.StandIn.SlowReplies \
    "int32:$1" >/dev/null
}
# The arrows of the fixed column and row counts (UpDown2 left and right, UpDown1 up and down) and the fields that
# show the counts (Edit3, Edit2), in the client area.
cols_more=(225 19)
cols_fewer=(215 19)
rows_more=(282 13)
rows_fewer=(282 25)
cols_field=(194 19)
rows_field=(257 19)
# The number a field shows, read as a person would: selected and copied. The grid gets the keys back.
number_in() {
  put_clipboard "-"
  click_at "$1" "$2"
  key ctrl+a ctrl+c
  clipboard
  click_at 200 70
}
# The grid's whole text; "-" while a long command runs, which refuses the copy.
grid_text() {
  put_clipboard "-"
  key ctrl+a ctrl+c
  clipboard
}
# Clicks the arrows while a long command runs, and makes sure the command still ran after the clicks.
click_arrows_while() {
  click_at "${rows_more[@]}"
  click_at "${cols_more[@]}"
  click_at "${rows_more[@]}"
  click_at 200 70
  [ "$(grid_text)" = "-" ] || fail "$1 had ended before its arrows were clicked: the host answered too fast"
}
expect_counts_unmoved() {
  [ "$(number_in "${rows_field[@]}")" = 0 ] || fail "$1: an arrow clicked meanwhile moved the fixed rows' count"
  [ "$(number_in "${cols_field[@]}")" = 0 ] || fail "$1: an arrow clicked meanwhile moved the fixed columns' count"
}

# The table 取得 shows, in $table once it has four lines at least; without one the session cannot go on.
wait_for_table() {
  table="-"
  for _ in $(seq 60); do
    table="$(grid_text)"
    [ "$(wc -l <<<"$table")" -ge 4 ] && return
    sleep 0.5
  done
  echo "FAIL: no table was acquired: '$table'"
  exit 1
}

# The first 取得, on a slow host, with the fixed counts' arrows clicked while it reads the table.
slow_host 200
click_at 30 18 # 取得
# Past the pick, when the tool is back and reads the picked entities.
sleep 2
click_arrows_while "取得"
wait_for_table
slow_host 0
expect_counts_unmoved "取得"
# The same arrows when no command runs: they do move the counts, so the clicks above did reach them.
click_at "${rows_more[@]}"
click_at "${cols_more[@]}"
[ "$(number_in "${rows_field[@]}")" = 1 ] || fail "the fixed rows' up arrow clicked after 取得 did not count"
[ "$(number_in "${cols_field[@]}")" = 1 ] || fail "the fixed columns' right arrow clicked after 取得 did not count"
click_at "${rows_fewer[@]}"
click_at "${cols_fewer[@]}"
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

# A double click on the current cell (whose editor the first click opened) opens the popup, at that cell: across
# the point clicked and right above or below it, not over it. The cell lies near the screen's top.
click_at 200 70
click_at 200 70 2
sleep 0.5
if popup_shown; then
  eval "$(xdotool getmouselocation --shell)"
  pointer_x=$X
  pointer_y=$Y
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^入力候補$' | head -n 1)")"
  above=$((pointer_y - Y - HEIGHT))
  below=$((Y - pointer_y))
  if [ "$X" -gt "$pointer_x" ] || [ $((X + WIDTH)) -le "$pointer_x" ] ||
    ! { { [ "$above" -ge 0 ] && [ "$above" -le 24 ]; } || { [ "$below" -gt 0 ] && [ "$below" -le 24 ]; }; }; then
    fail "the popup at ${X},${Y} (${WIDTH} x ${HEIGHT}) is not at the cell double-clicked at $pointer_x,$pointer_y"
  fi
else
  fail "a double click on the current cell opened no candidate popup"
fi
key Escape

# Japanese composed with the input method in an open editor: kana switched on, romaji typed, converted with Space
# and committed with Enter, which the input method takes for itself.
go 2 6
key F2
key Zenkaku_Hankaku
xdotool type --delay 80 "nihongo"
settle
key space
key Return
key Zenkaku_Hankaku
key Return
go 2 6
expect_cell "composed and committed" "日本語"

# Committed text goes through the grid's key handling as typed text does: with "a -> A" (CheckBox4) ticked, the
# Latin letters the input method commits (F10 turns the kana back into the romaji typed) arrive in capitals. The
# kanji before them prove the letters came from the input method.
click_at 470 19 # a -> A
click_at 200 70
go 3 6
key F2
key Zenkaku_Hankaku
xdotool type --delay 80 "nihongo"
settle
key space
xdotool type --delay 80 "abc"
settle
key F10
key Return
key Zenkaku_Hankaku
key Return
click_at 470 19
click_at 200 70
go 3 6
expect_cell "Latin committed with a -> A" "日本語ABC"

# Japanese composed on a closed cell: the first composition opens the editor, which shows it in the cell, and the
# committed text arrives once.
go 3 3
xwd -id "$window" -silent >"$work/before_composing.xwd"
key Zenkaku_Hankaku
xdotool type --delay 80 "nihon"
settle
xwd -id "$window" -silent >"$work/composing.xwd"
cmp -s "$work/before_composing.xwd" "$work/composing.xwd" && fail "a composition on a closed cell is not shown"
key space
key Return
xdotool type --delay 80 "kaki"
settle
key Return
key Zenkaku_Hankaku
key Return
go 3 3
expect_cell "composed on a closed cell" "日本かき"

# 更新 on a slow host, with the fixed counts' arrows clicked while it writes the edits above.
# Ctrl+C in an open editor is the editor's own copy, which no command refuses: the editor is closed first.
go 1 1
slow_host 400
key ctrl+Return
click_arrows_while "更新"
for _ in $(seq 60); do
  [ "$(grid_text)" != "-" ] && break
  sleep 0.5
done
slow_host 0
expect_counts_unmoved "更新"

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

# A real spreadsheet's clipboard: Gnumeric, on the same display, copies a block with a multi-line cell. Its plain
# text writes the cell's line break unquoted; the HTML table beside it holds the cell whole.
printf '"p\nq",r\ns,t\n' >"$work/block.csv"
mkdir -p "$work/gnumeric"
HOME="$work/gnumeric" GSETTINGS_BACKEND=memory gnumeric "$work/block.csv" >"$work/gnumeric.log" 2>&1 &
pids+=($!)
sheet="$(xdotool search --sync --onlyvisible --name 'block\.csv' | head -1)"
xdotool windowactivate --sync "$sheet" 2>/dev/null || xdotool windowfocus --sync "$sheet"
key ctrl+Home shift+Right shift+Down ctrl+c
click_at 200 70
go 2 5
key ctrl+v
[ "$(cell)" = "$(printf '"p\nq"')" ] || fail "Gnumeric's multi-line cell pasted as '$(cell)'"
key Right
expect_cell "the cell beside Gnumeric's multi-line cell" "r"
key Down
expect_cell "the row below Gnumeric's multi-line cell" "t"
xdotool windowkill "$sheet" 2>/dev/null || true

# Ctrl+Z walks back typed cells and pastes in the order they were made, Ctrl+Y and Ctrl+Shift+Z forward.
go 2 4
typed_before="$(cell)"
xdotool type --delay 60 "u1"
settle
key Return
go 2 3
pasted_before="$(cell)"
put_clipboard "pasted"
key ctrl+v
key ctrl+z
expect_cell "Ctrl+Z after the paste" "$pasted_before"
key ctrl+z
go 2 4
expect_cell "a second Ctrl+Z" "$typed_before"
key ctrl+y
expect_cell "Ctrl+Y" "u1"
key ctrl+shift+z
go 2 3
expect_cell "Ctrl+Shift+Z" "pasted"

# Shift with the arrow keys extends the selection from the current cell.
go 1 1
key shift+Right shift+Down
put_clipboard "-"
key ctrl+c
block="$(clipboard)"
[ "$(wc -l <<<"$block")" = 2 ] && [ "$(head -1 <<<"$block" | awk -F'\t' '{ print NF }')" = 2 ] ||
  fail "Shift+Right, Shift+Down copied '$block', not two rows of two cells"
key Right

# Ctrl+Tab leaves the grid (Tab walks its cells): the keys that follow are the next control's, and Shift+Tab
# comes back to the grid where it was.
go 1 1
key ctrl+Tab Down shift+Tab
expect_cell "Ctrl+Tab, Down, Shift+Tab" "${first}!"

# Shift+F10 opens the grid's menu at the current cell, not at the pointer.
click_at 200 70
eval "$(xdotool getmouselocation --shell)"
cell_x=$X
cell_y=$Y
xdotool mousemove 1500 900
key shift+F10
menu="$(xdotool search --onlyvisible --class '^Qorvex_Vantoro$' | grep -vx "$window" | tail -1 || true)"
if [ -n "$menu" ]; then
  eval "$(xdotool getwindowgeometry --shell "$menu")"
  # At the cell's lower left corner: left of the point clicked in it by less than a wide column, just below it.
  if [ "$X" -gt "$cell_x" ] || [ $((cell_x - X)) -gt 250 ] || [ $((Y - cell_y)) -gt 30 ] || [ "$Y" -lt "$cell_y" ]; then
    fail "Shift+F10 opened the menu at $X,$Y, not at the current cell near $cell_x,$cell_y"
  fi
else
  fail "Shift+F10 opened no menu"
fi
key Escape

# 取得 given up in the host after edits: the person confirms that edits may be lost, then presses Escape in the
# host's pick; nothing was picked, so the table and every edit stay as they were.
go 3 4
xdotool type --delay 60 "kept"
settle
key Return
dbus-send --session --print-reply --dest=BricscadApp.AcadApplication /StandIn QorvexVantoro.StandIn.PickByHand \
  >/dev/null
click_at 30 18 # 取得
question="$(xdotool search --sync --onlyvisible --class '^Qorvex_Vantoro$' | grep -vx "$window" | head -1)"
xdotool windowactivate --sync "$question" 2>/dev/null || true
key Tab space # from the default いいえ to はい
# The tool steps aside (minimised) while the host waits for the pick.
for _ in $(seq 50); do
  xdotool search --onlyvisible --class '^Qorvex_Vantoro$' | grep -qx "$window" || break
  sleep 0.1
done
xdotool search --onlyvisible --class '^Qorvex_Vantoro$' | grep -qx "$window" && fail "取得 did not start the pick"
host_window="$(xdotool search --sync --onlyvisible --name 'Qorvex_Vantoro Host$' | head -1)"
xdotool windowactivate --sync "$host_window" 2>/dev/null || xdotool windowfocus --sync "$host_window"
key Escape
sleep 1
click_at 200 70
go 3 4
expect_cell "the cell edited before the cancelled 取得" "kept"
go 2 1
expect_cell "an earlier edit after the cancelled 取得" "abc"

# The host's layout tabs by the keys a person uses in CAD programs: Ctrl+PageDown shows the next tab, Ctrl+PageUp
# the one before. The sample has the model and one paper space.
shown_layout() {
  dbus-send --session --print-reply=literal --dest=BricscadApp.AcadApplication /StandIn \
    QorvexVantoro.StandIn.ShownLayout | tr -d ' '
}
xdotool windowactivate --sync "$host_window" 2>/dev/null || xdotool windowfocus --sync "$host_window"
key ctrl+Next
[ "$(shown_layout)" = Layout1 ] || fail "Ctrl+PageDown in the host shows '$(shown_layout)', not Layout1"
key ctrl+Prior
[ "$(shown_layout)" = Model ] || fail "Ctrl+PageUp in the host shows '$(shown_layout)', not Model"

# One Ctrl+Z in the host takes back a whole 更新: 取得 (answering はい when it asks about edits) shows the host's
# texts as they were before it.
acquire() {
  click_at 30 18 # 取得
  for _ in $(seq 10); do
    question="$(xdotool search --onlyvisible --class '^Qorvex_Vantoro$' | grep -vx "$window" | head -1 || true)"
    if [ -n "$question" ]; then
      xdotool windowactivate --sync "$question" 2>/dev/null || true
      key Tab space
      break
    fi
    sleep 0.2
  done
  # Back from the pick, the keys go to the grid again.
  sleep 1
  click_at 200 70
  wait_for_table
}
dbus-send --session --print-reply --dest=BricscadApp.AcadApplication /StandIn QorvexVantoro.StandIn.PickWindow \
  double:-1 double:39 double:161 double:101 >/dev/null
acquire
before_update="$table"
go 3 4
xdotool type --delay 60 "undone"
settle
key Return
go 2 5
xdotool type --delay 60 "undone too"
settle
key Return
go 1 1
key ctrl+Return # 更新
for _ in $(seq 60); do
  [ "$(grid_text)" != "-" ] && break
  sleep 0.5
done
acquire
go 3 4
expect_cell "a cell written by 更新, acquired again" "undone"
xdotool windowactivate --sync "$host_window" 2>/dev/null || xdotool windowfocus --sync "$host_window"
key ctrl+z
acquire
[ "$table" = "$before_update" ] ||
  fail "Ctrl+Z in the host did not take back the whole 更新: $(printf '%s\n' "$before_update" "$table" | tr '\n\t' '/ ')"

# The person opens a title block of merged fields in the host instead. Tab walks each field once, in reading
# order, and wraps from the last cell to the first; the arrows leave a field by its far edge.
kill "$host_pid"
wait "$host_pid" 2>/dev/null || true
"$host" "$(dirname "$sample")/din_title_block.dxf" --pick-window -1 -1 181 41 --test-controls >>"$work/host.log" 2>&1 &
host_pid=$!
pids+=($host_pid)
wait_for_host
acquire
key ctrl+Home
walk=()
for _ in $(seq 12); do
  walk+=("$(cell)")
  key Tab
done
expected=("Verantw. Abt." "Techn. Referenz" "Dokumentenart" "Erstellt: Meyer" "Status" "Blatt 1/2" "DIN-7200-001"
  "Genehmigt: Weber" "Welle" "2024-01-15" "Rev. A" "Verantw. Abt.")
[ "${walk[*]}" = "${expected[*]}" ] || fail "Tab through the title block's fields visited: ${walk[*]}"
key ctrl+Home Down Down Down
expect_cell "Down to the last row of the title block" "2024-01-15"
key Right
expect_cell "Right into the field over two rows and columns" "Welle"
key Right
expect_cell "Right out of the field by its far edge" "DIN-7200-001"
key Down
expect_cell "Down out of the field over two rows" "Rev. A"

report_checks
