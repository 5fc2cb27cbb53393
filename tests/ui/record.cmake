# SPDX-License-Identifier: MIT
# tests of the deal's record on the table: a recorded deal, a take-back, a deal rebuilt, the review.
list(APPEND UI_TEST_SOURCES record_table_test.cpp)
