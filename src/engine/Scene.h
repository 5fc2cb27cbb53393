// SPDX-License-Identifier: MIT
// Scenes, full-screen layers, colour layers and the fade from one scene to the next.
#pragma once

#include "engine/Node.h"

namespace engine {

// The root of a tree shown by the director; as large as the screen, anchored at its bottom-left.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

// A screen-sized node anchored at its bottom-left corner, to group a screen's content and input.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour; the colour's alpha is the layer's opacity.
class ColorLayer : public Layer {
  public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const Transform& world, uint8_t opacity) override;
};

// Fades the running scene out to a colour and the new scene in from it, then runs the new scene. The
// old scene keeps running (and drawing) until the middle of the fade and is released at the end.
// Input is ignored during the fade.
class FadeTransition : public Scene {
  public:
    static FadeTransition* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool init(float duration, Scene* scene, const Color3B& color);
    ~FadeTransition() override;

    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }

    void update(float dt) override;
    void visit(Renderer& renderer, const Transform& parentTransform, uint8_t parentOpacity) override;

  private:
    friend class Director;
    void begin(Scene* outgoing);
    void finish();

    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 1;
    float elapsed_ = 0;
    Color3B color_;
    bool done_ = false;
};

}  // namespace engine
