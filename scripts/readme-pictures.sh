#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures from the headless captures of the tests: the start screen (the start
# screen test), the table in the middle of a trick (the whole-deal test, in Chinese and in English), the
# table with its play aids
# and the card counter open (the aids' keys test) and the help page (the help page test), copied to
# docs/.
#
#   bash scripts/readme-pictures.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

cmake --build "$build" --target app_tests ui_tests -j "${JOBS:-4}"
rm -f "$build/test-artifacts/start-screen.png" "$build/test-artifacts/play-full-trick-with-flag.png" \
  "$build/test-artifacts/aids-counter-open.png" "$build/test-artifacts/help-table.png" \
  "$build/test-artifacts/english-play-full-trick-with-flag.png"
"$build/tests/app/app_tests" --gtest_filter='ShellTest.PicturesOfTheStartScreenAndItsDialogs' >/dev/null
"$build/tests/ui/ui_tests" \
  --gtest_filter='WholeDealTest.AMatchPlayedByTouchAlone:WholeDealTest.AMatchPlayedByTouchAloneInEnglish' >/dev/null
"$build/tests/ui/ui_tests" \
  --gtest_filter='AidsKeysTest.AWholeDealPlayedWithKeysAlone:HelpTest.ThePageFitsTheScreenAtAnyHeight' >/dev/null

mkdir -p docs
cp "$build/test-artifacts/start-screen.png" docs/start-screen.png
cp "$build/test-artifacts/play-full-trick-with-flag.png" docs/table.png
cp "$build/test-artifacts/english-play-full-trick-with-flag.png" docs/table-en.png
cp "$build/test-artifacts/aids-counter-open.png" docs/aids.png
cp "$build/test-artifacts/help-table.png" docs/help.png
echo "readme-pictures: docs/start-screen.png docs/table.png docs/table-en.png docs/aids.png docs/help.png"
