# SPDX-License-Identifier: MIT
# tests of src/app/bridge
list(APPEND APP_TEST_SOURCES bridge_deal_settings_test.cpp bridge_desktop_test.cpp bridge_platform_test.cpp
  bridge_settings_test.cpp bridge_words_test.cpp)
