#!/usr/bin/env bash
# A table object edited as a person edits it: real keys through the X server (XTest, by xdotool) on a virtual
# display with a window manager, the stand-in host serving a drawing with a table object (a merged header, an
# empty cell) on a bus of its own. The person picks the table, types into a cell and into the empty one, presses
# Ctrl+Enter (更新) and saves in the host; the saved drawing is read back by the batch program and by ezdxf.
#   native_table_test.sh TOOL HOST BATCH DRAWING WORK_FOLDER
set -euo pipefail
tool="$1"
host="$2"
batch="$3"
drawing="$4"
work="$5"
window_args=(9 25 101 61)

source "$(dirname "$0")/desktop.sh"

if [ -z "${QV_XTEST_INSIDE:-}" ]; then
  prepare_tool_copy "$tool" "$work"
  run_on_virtual_display "$work" "$0" "$work/Qorvex_Vantoro" "$host" "$batch" "$drawing" "$work"
  exit $?
fi

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
start_window_manager "$work"

cp "$drawing" "$work/table.dxf"
"$host" "$work/table.dxf" --pick-window "${window_args[@]}" --test-controls >"$work/host.log" 2>&1 &
pids+=($!)
wait_for_host
"$tool" >"$work/tool.log" 2>&1 &
pids+=($!)
window="$(xdotool search --sync --limit 1 --class '^Qorvex_Vantoro$')"
sleep 1

# The whole grid as the clipboard takes it: Ctrl+A, Ctrl+C.
grid_text() {
  put_clipboard "-"
  key ctrl+a ctrl+c
  clipboard
}
# Down first: the header spans every column, so Right from it goes nowhere.
go() {
  key ctrl+Home
  for _ in $(seq 2 "$2"); do key Down; done
  for _ in $(seq 2 "$1"); do key Right; done
}
type_into() {
  go "$1" "$2"
  xdotool type --delay 60 "$3"
  settle
  key Return
}

click_at 30 18 # 取得
# Back from the pick, a click in the grid gives it the keys.
sleep 2
click_at 200 70
table="-"
for _ in $(seq 60); do
  table="$(grid_text)"
  [ "$(wc -l <<<"$table")" -ge 4 ] && break
  sleep 0.5
done
grep -q "SS400" <<<"$table" || { echo "FAIL: the table object was not acquired: '$table'"; exit 1; }

type_into 1 3 "M10 Bolt" # the first item's name
type_into 3 4 "8"        # the empty quantity
go 1 1
key ctrl+Return # 更新
for _ in $(seq 60); do
  [ "$(grid_text)" != "-" ] && break
  sleep 0.5
done
dbus-send --session --print-reply --dest=BricscadApp.AcadApplication /StandIn QorvexVantoro.StandIn.SaveAs \
  "string:$work/saved.dxf" >/dev/null

# The tool's own reading of the saved drawing.
got="$("$batch" extract "$work/saved.dxf" --window "${window_args[@]}" 2>/dev/null | tr '\t' '|')"
expected="$(printf '部品表||\n品名|材質|数量\nM10 Bolt|SS400|4\n六角ナット M8|SS400|8')"
[ "$got" = "$expected" ] || fail "the saved table holds: $(tr '\n' '/' <<<"$got")"
# Another reader: the copy among the objects and the block hold the typed cells too.
/usr/bin/python3 - "$work/saved.dxf" <<'PY' || fail "ezdxf reads other cells from the saved drawing"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
table = next(e for e in doc.modelspace() if e.dxftype() == "ACAD_TABLE")
drawn = sorted(e.text for e in doc.blocks.get("*T1") if e.dxftype() == "MTEXT")
assert "M10 Bolt" in drawn and "8" in drawn and "六角ボルト M8" not in drawn, drawn
copy = next(o for o in doc.objects if o.dxftype() == "TABLECONTENT")
values = [t.value for s in copy.xtags.subclasses for t in s if t.code == 1]
assert "M10 Bolt" in values and "8" in values, values
PY

report_checks
