# SPDX-License-Identifier: MIT
# tests of src/ui/sound
list(APPEND UI_TEST_SOURCES sound_manager_test.cpp)
