# SPDX-License-Identifier: MIT
# files of src/ui/table (list(APPEND UI_SOURCES table/File.cpp ...))
list(APPEND UI_SOURCES
  table/ClickLayer.cpp
  table/GameScene.cpp
  table/StartScreen.cpp
  table/GameLayer.cpp
  table/GameLayerDispatch.cpp
  table/GameLayerHand.cpp
  table/GameLayerCall.cpp
  table/GameLayerPlay.cpp
  table/GameLayerResult.cpp
  table/GameLayerModal.cpp
  table/GameLayerRecord.cpp
  table/GameLayerReview.cpp
  table/views/HandView.cpp
  table/views/PlayControls.cpp
  table/views/TrickView.cpp
  table/views/CallView.cpp
  table/views/InfoView.cpp
  table/views/TurnView.cpp
  table/views/ResultView.cpp
  table/views/SettingsPanel.cpp
)
