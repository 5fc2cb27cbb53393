# SPDX-License-Identifier: MIT
# files of src/app/shell (list(APPEND APP_SOURCES shell/File.cpp ...))
list(APPEND APP_SOURCES shell/DealContinue.cpp shell/Dialogs.cpp shell/GameApp.cpp shell/GameReadyLayer.cpp shell/GameReadyScene.cpp
  shell/MatchRecorder.cpp shell/Program.cpp shell/ProgramOptions.cpp shell/ShellText.cpp shell/StatsCommand.cpp)
