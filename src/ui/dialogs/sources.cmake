# SPDX-License-Identifier: MIT
# files of src/ui/dialogs (list(APPEND UI_SOURCES dialogs/File.cpp ...))
list(APPEND UI_SOURCES
  dialogs/ModalLayer.cpp
  dialogs/ConfirmDialog.cpp
  dialogs/LeaveDialog.cpp
  dialogs/GamePace.cpp
  dialogs/HelpPage.cpp
  dialogs/StatsPage.cpp
  dialogs/ReviewPage.cpp
)
