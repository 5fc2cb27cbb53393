# tests of the leave question, the game's pace and the help page (list(APPEND UI_TEST_SOURCES ...))
list(APPEND UI_TEST_SOURCES leave_dialog_test.cpp pace_test.cpp)
