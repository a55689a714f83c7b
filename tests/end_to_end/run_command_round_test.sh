#!/usr/bin/env bash
# The README's run command on a machine without a display: its scripted round must leave both pictures and a
# saved drawing that an independent reader finds holding the round's edits.
set -euo pipefail
root="$1"
folder="$2"
list_entities="$(dirname "$0")/list_entities.py"
rm -rf "$folder"

env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS QV_RUN_BUILT=1 QV_RUN_FOLDER="$folder" \
    bash "$root/scripts/run.sh"

for picture in main_window.png host_window.png; do
  [ "$(head -c 4 "$folder/$picture" | tail -c 3)" = PNG ] || { echo "no picture $picture"; exit 1; }
done
texts="$(/usr/bin/python3 "$list_entities" "$folder/parts_list_edited.dxf")"
grep -q '"text": "平座金"' <<<"$texts" || { echo "the renamed text is missing"; exit 1; }
grep -q '"text": "スペーサー"' <<<"$texts" || { echo "the new text is missing"; exit 1; }
if grep -q '"text": "A5052"' <<<"$texts" || grep -q '"text": "平ワッシャー"' <<<"$texts"; then
  echo "an edited text kept its old content"; exit 1
fi
echo "the round's results are in $folder"
