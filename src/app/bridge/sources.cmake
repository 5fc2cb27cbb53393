# files of src/app/bridge (list(APPEND APPBRIDGE_SOURCES bridge/File.cpp ...))
