// SPDX-License-Identifier: MIT
// The deal's result over the table, and the way on to the next deal.
#include "ui/table/GameLayer.h"

// Shows the result of the deal; the dispatcher frees the record afterwards.
void GameLayer::doGameOverMsgShow(GameOverMsg*) {}

// Starts the next deal on a fresh table.
void GameLayer::touchNexGameBtn(engine::MenuItem*) {}
