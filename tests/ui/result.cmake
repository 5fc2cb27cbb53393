# SPDX-License-Identifier: MIT
# tests of the table's result screen and its sound settings panel
list(APPEND UI_TEST_SOURCES result_screen_test.cpp result_sound_panel_test.cpp deal_end_test.cpp)
