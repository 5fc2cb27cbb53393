# SPDX-License-Identifier: MIT
# tests of the computer seats' level on the sound panel (list(APPEND UI_TEST_SOURCES ...))
list(APPEND UI_TEST_SOURCES expert_level_test.cpp)
