# SPDX-License-Identifier: MIT
# tests of the leave question, the game's pace and the help page (list(APPEND UI_TEST_SOURCES ...))
list(APPEND UI_TEST_SOURCES leave_dialog_test.cpp pace_test.cpp help_page_test.cpp)
# The help page is on the start screen too.
list(APPEND UI_TEST_LIBS app)
