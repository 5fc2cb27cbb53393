#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages this project needs to build, test and play.
# Idempotent: only the packages that are missing are installed.
set -euo pipefail

packages=(
  # tool chain and tests
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev clang-format
  # platform layer
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev libfontconfig-dev libpng-dev fonts-wqy-microhei
  # window tests
  xvfb xdotool xauth libx11-dev
  # a window manager for the full-screen test (the game is also tested without one)
  openbox
  # checks of the desktop entry, the AppStream metainfo and the Debian package
  desktop-file-utils appstream lintian
  # the document links open the pages with xdg-open
  xdg-utils
  # asset build
  librsvg2-bin espeak-ng sox libsox-fmt-mp3 lame
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
