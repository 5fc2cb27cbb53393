// SPDX-License-Identifier: MIT
// Everything of the engine layer in one include.
#pragma once

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Font.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Query.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Value.h"
