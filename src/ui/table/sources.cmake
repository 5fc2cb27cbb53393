# files of src/ui/table (list(APPEND UI_SOURCES table/File.cpp ...))
