# files of src/ui/widgets (list(APPEND UI_SOURCES widgets/File.cpp ...))
