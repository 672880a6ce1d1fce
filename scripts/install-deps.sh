#!/usr/bin/env bash
# Installs the Debian packages the game, its tools, its tests and its Debian package need,
# when any is missing.
set -euo pipefail

packages=(
  build-essential g++ cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-crosextra-carlito
  libgtest-dev clang-14 libclang-rt-14-dev
  xvfb xdotool xclip x11-utils libx11-dev libxtst-dev gdb
  # The X server's own fonts: with them SDL's message box really shows under Xvfb, as on a
  # desktop, which the install test needs to see a box nobody answers not hold the game.
  xfonts-base
  dpkg-dev lintian desktop-file-utils appstream
  # msgfmt compiles the translations; xgettext and msgcmp check that they are complete.
  gettext
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
