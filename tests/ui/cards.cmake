# SPDX-License-Identifier: MIT
# tests of src/ui/cards (list(APPEND UI_TEST_SOURCES ...), relative to this folder)
list(APPEND UI_TEST_SOURCES cards_test.cpp)
