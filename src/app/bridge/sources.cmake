# SPDX-License-Identifier: MIT
# files of src/app/bridge (list(APPEND APPBRIDGE_SOURCES bridge/File.cpp ...))
list(APPEND APPBRIDGE_SOURCES bridge/AppSettings.cpp bridge/DesktopHost.cpp bridge/PlatformApi.cpp
  bridge/RecordingHost.cpp bridge/WordCache.cpp)
