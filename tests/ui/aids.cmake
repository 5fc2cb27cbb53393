# SPDX-License-Identifier: MIT
# tests of the play aids (list(APPEND UI_TEST_SOURCES ...)): the counter's arithmetic, the hint and
# auto-play over many deals, the keys.
list(APPEND UI_TEST_SOURCES aids_counter_test.cpp aids_deal_test.cpp aids_keys_test.cpp
  aids_e2e_test.cpp)
# The deals are seeded as the simulator seeds them.
list(APPEND UI_TEST_LIBS sim)
