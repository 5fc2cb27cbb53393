# SPDX-License-Identifier: MIT
# files of src/ui/cards (list(APPEND UI_SOURCES cards/File.cpp ...))
list(APPEND UI_SOURCES cards/CardSprite.cpp cards/CardPosManager.cpp)
