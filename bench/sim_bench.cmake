# SPDX-License-Identifier: MIT
# ./build/bench/shengji-sim-bench: deals per second of the stepped simulator, and the mean and 99th
# percentile of one computer decision, and the arena's games of the computer seats against themselves.
add_executable(shengji-sim-bench sim_bench.cpp)
target_link_libraries(shengji-sim-bench PRIVATE sim arena benchmark::benchmark benchmark::benchmark_main)
