# SPDX-License-Identifier: MIT
# tests of src/app/shell (list(APPEND APP_TEST_SOURCES ...), relative to tests/app)
list(APPEND APP_TEST_SOURCES shell_app_test.cpp shell_english_test.cpp shell_match_test.cpp shell_program_test.cpp shell_screen_test.cpp
  shell_text_test.cpp shell_continue_test.cpp)
# The real window under Xvfb needs Xlib for the close request and for reading pixels.
find_package(X11 QUIET)
if(X11_FOUND)
  list(APPEND APP_TEST_SOURCES shell_window_test.cpp)
  set(APP_TEST_X11 ON)
endif()
