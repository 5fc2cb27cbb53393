# SPDX-License-Identifier: MIT
# tests of src/ui/call and the call side of the table (list(APPEND UI_TEST_SOURCES ...), relative here)
list(APPEND UI_TEST_SOURCES call_panel_test.cpp call_touch_deal_test.cpp)
