# SPDX-License-Identifier: MIT
# tests of src/host
list(APPEND APP_TEST_SOURCES host_deal_settings_test.cpp host_desktop_test.cpp host_platform_test.cpp
  host_history_test.cpp host_language_test.cpp host_settings_test.cpp host_words_test.cpp)
