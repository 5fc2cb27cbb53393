#!/bin/bash
# SPDX-License-Identifier: MIT
# What a resting window costs: runs the window probe's still scene under Xvfb with each renderer,
# alone, with an idle-safe poll every frame and with a plain update every frame, and prints the share
# of a core it used over 10 s (after 3 s to settle) and its peak resident memory.
#
#   tests/engine/measure_idle.sh BUILD_DIR
set -euo pipefail
probe="${1:?usage: $0 BUILD_DIR}/tests/engine/engine_window_probe"
[ -x "$probe" ] || { echo "no probe at $probe (build engine_window_probe first)" >&2; exit 1; }
if [ -z "${MEASURE_IDLE_IN_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }
    MEASURE_IDLE_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x720x24' "$0" "$@"
fi

measure() {
    "$@" &
    local pid=$! tick
    tick=$(getconf CLK_TCK)
    sleep 3
    local t0 s0 t1 s1
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    s0=$(date +%s.%N)
    sleep 10
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    s1=$(date +%s.%N)
    local peak
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    wait "$pid" >/dev/null
    awk -v t="$((t1 - t0))" -v hz="$tick" -v s0="$s0" -v s1="$s1" -v kb="$peak" \
        'BEGIN { printf "%6.2f%% of a core, peak %d MB\n", 100 * t / hz / (s1 - s0), kb / 1024 }'
}

for renderer in "" --software; do
    for work in "" --poll --busy; do
        label="${renderer#--}"
        mode="${work#--}"
        printf '%-12s %-6s ' "${label:-accelerated}" "${mode:-still}"
        # shellcheck disable=SC2086 # the empty options must vanish
        measure "$probe" --still 14 $renderer $work | grep -v '^probe:'
    done
done
