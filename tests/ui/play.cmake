# SPDX-License-Identifier: MIT
# tests of the play controls, the tricks and whole deals played by touch (list(APPEND UI_TEST_SOURCES ...))
list(APPEND UI_TEST_SOURCES play_controls_test.cpp play_tricks_test.cpp play_e2e_test.cpp turn_mark_test.cpp
  language_fit_test.cpp)
# The whole deals decide for the player with the simulator's seat 0 (the computer seats' own judgement).
list(APPEND UI_TEST_LIBS sim)
