#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libbenchmark-dev
  libicu-dev libxlsxwriter-dev liborcus-dev libminizip-dev libssl-dev
  qt6-base-dev qt6-base-dev-tools libqt6test6 libgl-dev
  fonts-ipafont-gothic xvfb xauth dbus-daemon dbus-bin dbus-x11
  xdotool xclip openbox x11-utils x11-apps ibus ibus-anthy gnumeric
  g++-mingw-w64-x86-64
  wine wine64 zip
  python3-ezdxf python3-openpyxl libreoffice-calc-nogui
  clang libclang-rt-dev clang-format-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
