# SPDX-License-Identifier: MIT
# tests of src/ui/widgets
list(APPEND UI_TEST_SOURCES widgets_info_test.cpp)
