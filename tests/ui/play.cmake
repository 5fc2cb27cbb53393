# tests of the play controls, the tricks and whole deals played by touch (list(APPEND UI_TEST_SOURCES ...))
list(APPEND UI_TEST_SOURCES play_controls_test.cpp play_tricks_test.cpp)
