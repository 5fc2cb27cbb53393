#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares the screens the tests save (build/test-artifacts/*.png) with those of an earlier commit, for a
# change that must not change what the table shows. The earlier commit is built in a worktree of its own
# (build-ref/), its table and app tests are run there to make its pictures, then the tests of this tree
# are run the same way and every picture is compared byte for byte (the captures are deterministic: the
# same pixels give the same file).
#
#   bash scripts/compare-screens.sh [BASE_REV]     (default: HEAD, against the work tree)
#
# Left out: close-during-fade.png shows a deal that differs from run to run, and the pictures of a
# document link that could not be opened (*unopened-link*) show the build tree's own path.
#
# Prints one line per picture that differs or is missing on either side, then a summary; exits 1 when any
# picture differs.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD}
jobs=${JOBS:-$(nproc)}
ref=build-ref
rev=$(git rev-parse --verify "$base^{commit}")

pictures() {  # SOURCE_DIR BUILD_DIR: builds the screen tests and runs them into a fresh artefact folder
  local src=$1 out=$2
  cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$out" --target ui_tests app_tests -j "$jobs" >/dev/null
  rm -rf "$out/test-artifacts"
  # The test programs' exit codes do not matter here: a failing test shows as a missing picture.
  "$out/tests/ui/ui_tests" >/dev/null 2>&1 || true
  "$out/tests/app/app_tests" >/dev/null 2>&1 || true
}

mkdir -p "$ref"
if [ ! -e "$ref/src/.git" ]; then
  rm -rf "$ref/src"
  git worktree add --detach "$ref/src" "$rev" >/dev/null
else
  git -C "$ref/src" checkout --quiet --detach "$rev"
fi
echo "compare-screens: building $(git log -1 --format='%h %s' "$rev")"
pictures "$ref/src" "$ref/build"
echo "compare-screens: building the work tree"
pictures . build

differ=0 same=0 seen=""
for f in "$ref"/build/test-artifacts/*.png build/test-artifacts/*.png; do
  name=$(basename "$f")
  case "$name" in close-during-fade.png | *unopened-link*) continue ;; esac
  case " $seen " in *" $name "*) continue ;; esac
  seen="$seen $name"
  if [ ! -f "$ref/build/test-artifacts/$name" ]; then
    echo "only in the work tree: $name"
    differ=$((differ + 1))
  elif [ ! -f "build/test-artifacts/$name" ]; then
    echo "only in $base: $name"
    differ=$((differ + 1))
  elif cmp -s "$ref/build/test-artifacts/$name" "build/test-artifacts/$name"; then
    same=$((same + 1))
  else
    echo "differs: $name"
    differ=$((differ + 1))
  fi
done
echo "compare-screens: $same identical, $differ different or missing"
[ "$differ" -eq 0 ]
