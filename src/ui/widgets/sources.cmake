# SPDX-License-Identifier: MIT
# files of src/ui/widgets (list(APPEND UI_SOURCES widgets/File.cpp ...))
list(APPEND UI_SOURCES widgets/BaseInfoSprite.cpp widgets/ClockSprite.cpp widgets/HeadSprite.cpp
  widgets/ScoreSprite.cpp widgets/UserNameSprite.cpp)
