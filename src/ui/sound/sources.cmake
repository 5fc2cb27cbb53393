# SPDX-License-Identifier: MIT
# files of src/ui/sound (list(APPEND UI_SOURCES sound/File.cpp ...))
list(APPEND UI_SOURCES sound/SoundManager.cpp)
