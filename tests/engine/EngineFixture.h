// SPDX-License-Identifier: MIT
// Shared by the engine tests: a headless app per test and a scratch folder for generated assets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/TempDir.h"
#include "engine/Engine.h"
#include "engine/Headless.h"

namespace enginetest {

using commontest::TempDir;

// Writes a PNG of one colour (straight alpha) into the folder; returns its file name.
inline std::string writeSolidPng(const TempDir& dir, const std::string& name, int w, int h,
                                 engine::Color4B color) {
    auto premul = [&](uint8_t c) { return static_cast<uint32_t>(c * color.a / 255); };
    uint32_t pixel =
        (uint32_t{color.a} << 24) | (premul(color.r) << 16) | (premul(color.g) << 8) | premul(color.b);
    engine::Image image(w, h, pixel);
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    EXPECT_TRUE(image.savePng(dir.file(name)));
    return name;
}

// Each test starts with a fresh director, a silent audio backend and the scratch folder as the asset
// root; the director and everything it runs are gone afterwards.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() : app_(config()) {}
    engine::HeadlessConfig config() {
        engine::HeadlessConfig c;
        c.assetPaths = {assets_.path()};
        return c;
    }

    // A running scene to add nodes to.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        app_.getDirector()->runWithScene(scene);
        return scene;
    }

    TempDir assets_;
    engine::HeadlessApp app_;
};

}  // namespace enginetest
