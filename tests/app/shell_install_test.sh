#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and starts the installed program there: it must find the
# assets it was installed with, end a short run cleanly, and name the installed folder when those
# assets are gone. The installed share/shengji holds exactly the files of the asset manifest (no build
# files, no sources of the images or sounds); the icons come at every size, the manual page names every
# option of --help, the copyright and changelog are where Debian wants them. The desktop entry and the
# metainfo are checked with Debian's tools when present.
#
#   shell_install_test.sh BUILD_DIR CMAKE MANIFEST SOUNDS_INSTALLED(1|0)
set -euo pipefail
build=$1
cmake=$2
manifest=$3
sounds=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Deep enough that no folder beside the prefix can pass for the build's asset tree.
prefix=$scratch/a/b/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }

for f in bin/shengji share/shengji/images/readyBg.png share/shengji/cards/card.png \
         share/shengji/fonts/strings.xml share/shengji/docs/user-agreement.html \
         share/shengji/docs/privacy-policy.html share/applications/shengji.desktop \
         share/icons/hicolor/scalable/apps/shengji.svg share/icons/hicolor/256x256/apps/shengji.png \
         share/metainfo/io.github.shengji.Shengji.metainfo.xml share/man/man6/shengji.6.gz \
         share/doc/shengji/copyright share/doc/shengji/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/shengji" ] || fail "bin/shengji is not executable"

# The asset folder against the manifest: every file it lists, and nothing else (no folder either that
# holds none of them).
kinds='image|page|words'
[ "$sounds" = 1 ] && kinds="$kinds|sound"
expected=$(grep -E "^($kinds) " "$manifest" | awk '{print $2}' | LC_ALL=C sort)
installed=$(cd "$prefix/share/shengji" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
  extra=$(LC_ALL=C comm -13 <(echo "$expected") <(echo "$installed") | head -n 8 | tr '\n' ' ')
  absent=$(LC_ALL=C comm -23 <(echo "$expected") <(echo "$installed") | head -n 8 | tr '\n' ' ')
  fail "share/shengji differs from the manifest: not listed: ${extra:-none}; missing: ${absent:-none}"
fi
folders=$(cd "$prefix/share/shengji" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(echo "$expected" | grep / | sed 's|/[^/]*$||' |
  awk '{ n = split($0, p, "/"); d = ""; for (i = 1; i <= n; i++) { d = d (i > 1 ? "/" : "") p[i]; print d } }' |
  LC_ALL=C sort -u)
[ "$folders" = "$wanted" ] || fail "share/shengji has folders the manifest does not need: $(
  LC_ALL=C comm -13 <(echo "$wanted") <(echo "$folders") | tr '\n' ' ')"

# The icon at every size, each a PNG of that many pixels a side (the width and height of its header).
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/shengji.png
  [ -f "$png" ] || fail "missing the ${size}x${size} icon"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is $w x $h pixels"
done

# The manual page and the changelog are compressed; the page names every option the program lists.
page=$(gzip -dc "$prefix/share/man/man6/shengji.6.gz") || fail "the manual page is not gzip data"
for option in $("$prefix/bin/shengji" --help | grep -oE '^ +--[a-z-]+' | tr -d ' '); do
  grep -qF -- "${option//-/\\-}" <<<"$page" || fail "the manual page does not describe $option"
done
gzip -dc "$prefix/share/doc/shengji/changelog.gz" | head -n 1 | grep -qF "shengji ($("$prefix/bin/shengji" --version | cut -d' ' -f2))" ||
  fail "the changelog's newest entry is not this version"
head -n 1 "$prefix/share/doc/shengji/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

version=$("$prefix/bin/shengji" --version)
case "$version" in shengji\ *) ;; *) fail "--version printed '$version'" ;; esac

# A short run with no display (asked to run off-screen) on a data folder of its own.
env -u DISPLAY -u WAYLAND_DISPLAY -u SHENGJI_ASSET_DIR \
  "$prefix/bin/shengji" --data-dir "$scratch/data" --software --offscreen --quit-after 0.3 \
  || fail "the installed game did not end its short run with 0"
grep -q '^WindowWidth=' "$scratch/data/settings.txt" || fail "the short run stored no window size"

# Without its assets the installed game names the installed folder and exits with 1.
mv "$prefix/share/shengji" "$prefix/share/shengji.away"
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SHENGJI_ASSET_DIR \
  "$prefix/bin/shengji" --data-dir "$scratch/data" --software --offscreen --quit-after 0.3 2>&1)
status=$?
set -e
if [ -d /usr/local/share/shengji ] || [ -d /usr/share/shengji ]; then
  echo "install test: a game installed on this machine may answer for the moved assets; not checked"
else
  [ "$status" -eq 1 ] || fail "without assets the exit code was $status"
  case "$message" in *"$prefix/share/shengji"*) ;; *) fail "the message names no installed folder: $message" ;; esac
fi
mv "$prefix/share/shengji.away" "$prefix/share/shengji"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/shengji.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/io.github.shengji.Shengji.metainfo.xml" >/dev/null \
    || fail "metainfo"
fi
echo "install test: ok ($prefix)"
