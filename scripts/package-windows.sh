#!/usr/bin/env bash
# Builds the Windows program with the mingw preset and packs dist/Qorvex_Vantoro-<release>-windows-x64.zip: the
# one statically linked executable and a short read-me in Japanese. Nothing else is needed on the user's machine.
# The release is the one the version resource carries (the project's version and the commit).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# The cross compiler, CMake and zip, as the other scripts install what they need.
bash scripts/setup.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target Qorvex_Vantoro
exe="$root/build/mingw/ui/win32/Qorvex_Vantoro.exe"

# Only Windows' own libraries may be imported: anything else would have to travel beside the executable.
allowed='^(KERNEL32|USER32|GDI32|COMCTL32|IMM32|ole32|OLEAUT32|msvcrt|ADVAPI32|SHELL32)\.dll$'
while read -r dll; do
  if ! [[ "$dll" =~ $allowed ]]; then
    echo "package-windows: Qorvex_Vantoro.exe needs $dll, which Windows does not have" >&2
    exit 1
  fi
done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/"
# Notepad reads a UTF-8 text with CR LF line ends and a byte order mark as Japanese on every Windows version.
printf '\xEF\xBB\xBF' > "$stage/読んでください.txt"
sed 's/$/\r/' "$root/ui/win32/package/読んでください.txt" >> "$stage/読んでください.txt"
release="$(sed -n 's/^#define QV_VERSION_TEXT "\(.*\)"$/\1/p' "$root/build/mingw/ui/win32/version.h")"
zipName="Qorvex_Vantoro-$release-windows-x64.zip"
mkdir -p "$root/dist"
rm -f "$root/dist/$zipName"
# UTF-8 file names in the archive: Windows' own unzip shows the Japanese name.
(cd "$stage" && zip -q -X "$root/dist/$zipName" Qorvex_Vantoro.exe 読んでください.txt)
echo "wrote dist/$zipName"
