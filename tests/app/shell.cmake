# SPDX-License-Identifier: MIT
# tests of src/app/shell (list(APPEND APP_TEST_SOURCES ...), relative to tests/app)
list(APPEND APP_TEST_SOURCES shell_app_test.cpp shell_program_test.cpp shell_screen_test.cpp)
