#!/usr/bin/env bash
# Gives the wine prefix in WINEPREFIX what a Japanese Windows has: "ＭＳ ゴシック" (here IPAGothic from
# fonts-ipafont-gothic) and Tahoma linked to a Japanese face, so that the Japanese captions drawn in Tahoma show
# their characters instead of empty boxes. Sourced by the wine scripts after the prefix exists.
set -euo pipefail
reg="$(mktemp --suffix=.reg)"
# regedit reads UTF-16 with a byte order mark, so the Japanese names pass whatever the locale.
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
  '"ＭＳ ゴシック"="IPAGothic"' '"MS Gothic"="IPAGothic"' '"ＭＳ Ｐゴシック"="IPAPGothic"' '' \
  '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]' \
  '"Tahoma"=hex(7):69,00,70,00,61,00,67,00,2e,00,74,00,74,00,66,00,2c,00,49,00,50,00,41,00,47,00,6f,00,74,00,68,00,69,00,63,00,00,00,00,00' \
  | iconv -f UTF-8 -t UTF-16LE | { printf '\xFF\xFE'; cat; } > "$reg"
wine regedit /S "$reg" >/dev/null 2>&1
rm -f "$reg"
