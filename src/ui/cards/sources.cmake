# files of src/ui/cards (list(APPEND UI_SOURCES cards/File.cpp ...))
