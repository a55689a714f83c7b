# Sourced by the scripts that run Windows programs under wine: a fresh 64-bit prefix in a temporary folder with
# the Japanese fonts the programs draw with, deleted with wine's processes when the script ends.
#   start_wine_prefix ROOT
start_wine_prefix() {
  scratch="$(mktemp -d)"
  export WINEPREFIX="$scratch/prefix"
  export WINEDEBUG=-all
  # No Mono or Gecko: nothing here needs them, and their installers would ask to download.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT

  wineboot -i >/dev/null 2>&1
  bash "$1/scripts/wine-japanese-fonts.sh"
  # The programs run in a wine session of their own: the one that set the prefix up may still be starting its
  # services, and a second service manager beside it leaves COM activation waiting for ever.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
}
