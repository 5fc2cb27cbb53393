# SPDX-License-Identifier: MIT
# files of src/ui/call (list(APPEND UI_SOURCES call/File.cpp ...))
list(APPEND UI_SOURCES call/CallMainSprite.cpp)
