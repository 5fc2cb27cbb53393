# SPDX-License-Identifier: MIT
# tests of src/ui/table (list(APPEND UI_TEST_SOURCES ...), relative to this folder)
list(APPEND UI_TEST_SOURCES table_layout_test.cpp table_dispatch_test.cpp table_hand_test.cpp
  table_deal_test.cpp table_late_test.cpp)
# The late-messages test plays the human as the simulator plays seat 0.
list(APPEND UI_TEST_LIBS sim)
