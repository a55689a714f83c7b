#!/usr/bin/env bash
# Builds the Windows program with the mingw preset and packs dist/Qorvex_Vantoro-windows-x64.zip: the one
# statically linked executable and a short read-me in Japanese. Nothing else is needed on the user's machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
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
mkdir -p "$root/dist"
rm -f "$root/dist/Qorvex_Vantoro-windows-x64.zip"
# UTF-8 file names in the archive: Windows' own unzip shows the Japanese name.
(cd "$stage" && zip -q -X "$root/dist/Qorvex_Vantoro-windows-x64.zip" Qorvex_Vantoro.exe 読んでください.txt)
echo "wrote dist/Qorvex_Vantoro-windows-x64.zip"
