#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package: the game alone (no tests, no benchmarks), compiled with the flags Debian
# builds its packages with (dpkg-buildflags, with every hardening feature: fortified functions, a
# stack protector, a read-only relocation table bound at start), installed under /usr with the program
# in /usr/games, and packed by CPack. Prints the path of the .deb on its last line.
#
#   bash packaging/make-deb.sh [BUILD_DIR [ASSET_DIR]]
#
# BUILD_DIR is build-deb by default. ASSET_DIR, an asset tree made by another build of the same
# sources (build/assets after `make test`), saves drawing and synthesising it again.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-deb}
assets=${2:-}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"

args=(-S . -B "$out" -DCMAKE_BUILD_TYPE=None
  "-DCMAKE_C_FLAGS=$CPPFLAGS $CFLAGS" "-DCMAKE_CXX_FLAGS=$CPPFLAGS $CXXFLAGS"
  "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS"
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games
  -DSHENGJI_BUILD_TESTS=OFF -DSHENGJI_BUILD_BENCH=OFF -DSHENGJI_FIND_BUILD_ASSETS=OFF
  # CPack installs what is built; it need not build the tools as well.
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)
if [ -n "$assets" ]; then
  args+=(-DSHENGJI_BUILD_ASSETS=OFF "-DSHENGJI_ASSET_DIR=$(realpath "$assets")")
fi
cmake "${args[@]}" >/dev/null
cmake --build "$out" -j "${JOBS:-$(nproc)}" --target shengji install_files >&2
(cd "$out" && cpack -G DEB >&2)
ls -t "$out"/shengji_*.deb | head -n 1
