// SPDX-License-Identifier: MIT
#include "engine/Window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Draws through an SDL renderer (graphics hardware). Textures are uploaded on first use and kept with
// the texture; they are premultiplied, so the blending is set up for that.
class SdlRenderer : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), token_(std::make_shared<int>(0)) {
        blend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    }
    ~SdlRenderer() override {
        token_.reset();  // device copies of textures become invalid with the renderer
        SDL_DestroyRenderer(renderer_);
    }

    void beginFrame(const Viewport& viewport, const Color4B& clear) override {
        // The drawing surface may have more pixels than the window has (a high-density screen).
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        float rx = static_cast<float>(w) / static_cast<float>(viewport.frameWidth);
        float ry = static_cast<float>(h) / static_cast<float>(viewport.frameHeight);
        scale_ = viewport.scale * rx;
        left_ = static_cast<float>(viewport.left) * rx;
        top_ = static_cast<float>(viewport.top) * ry;
        height_ = static_cast<float>(viewport.height) * ry;
        SDL_RenderSetScale(renderer_, 1, 1);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        // Nothing reaches the bars.
        SDL_Rect area{static_cast<int>(std::lround(left_)), static_cast<int>(std::lround(top_)),
                      static_cast<int>(std::lround(static_cast<float>(viewport.width) * rx)),
                      static_cast<int>(std::lround(height_))};
        SDL_RenderSetClipRect(renderer_, &area);
    }

    void drawTexture(const Texture& texture, const Rect& source, const Rect& target, const Color3B& tint,
                     uint8_t opacity, bool flipX, bool flipY) override {
        SDL_Texture* device = upload(texture);
        if (device == nullptr || opacity == 0) return;
        SDL_Rect src{static_cast<int>(std::lround(source.getMinX())),
                     static_cast<int>(std::lround(source.getMinY())),
                     static_cast<int>(std::lround(source.size.width)),
                     static_cast<int>(std::lround(source.size.height))};
        SDL_FRect dst = toFrame(target);
        // Premultiplied colour: the opacity scales the colour channels as well.
        SDL_SetTextureColorMod(device, static_cast<uint8_t>(tint.r * opacity / 255),
                               static_cast<uint8_t>(tint.g * opacity / 255),
                               static_cast<uint8_t>(tint.b * opacity / 255));
        SDL_SetTextureAlphaMod(device, opacity);
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            SDL_RenderCopyF(renderer_, device, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, device, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
    }

    void fillRect(const Rect& target, const Color4B& color) override {
        SDL_FRect dst = toFrame(target);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
    }

    void endFrame() override { SDL_RenderPresent(renderer_); }

  private:
    SDL_FRect toFrame(const Rect& r) const {
        return {left_ + r.getMinX() * scale_, top_ + height_ - r.getMaxY() * scale_, r.size.width * scale_,
                r.size.height * scale_};
    }

    SDL_Texture* upload(const Texture& texture) {
        Texture::DeviceCopy& copy = texture.getDeviceCopy();
        if (copy.texture != nullptr && copy.owner.lock() == token_) return copy.texture;
        const Image& image = texture.getImage();
        if (image.empty()) return nullptr;
        SDL_Texture* device = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                image.width, image.height);
        if (device == nullptr) return nullptr;
        SDL_UpdateTexture(device, nullptr, image.pixels.data(), image.width * 4);
        SDL_SetTextureBlendMode(device, blend_);
        SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
        copy.owner = token_;
        copy.texture = device;
        return device;
    }

    SDL_Renderer* renderer_;
    std::shared_ptr<int> token_;
    SDL_BlendMode blend_;
    float scale_ = 1;
    float left_ = 0;
    float top_ = 0;
    float height_ = 720;  // of the design area
};

// The longest the loop sleeps in one go when nothing is scheduled, so that an exit asked for from
// outside the event system is still seen soon.
constexpr double kLongestWait = 0.25;
// After a stall (a debugger, a suspended laptop) the game moves on by this much at most beyond the
// time it meant to wait.
constexpr double kLongestStep = 0.25;

// Set by a signal handler: a lock-free flag is all it may touch.
std::atomic<bool> gEndRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void WindowApp::requestEndFromSignal() { gEndRequested.store(true); }

WindowApp::WindowApp() {
    onEnterBackground = [] { Director::getInstance()->stopAnimation(); };
    onEnterForeground = [] { Director::getInstance()->startAnimation(); };
}

WindowApp::~WindowApp() { close(); }

bool WindowApp::open(const WindowConfig& config) {
    // Without a display SDL would probe for Wayland and complain; the offscreen driver is the honest
    // choice. (The game itself refuses to start without a display unless asked to run off-screen.)
    if (config.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr &&
               SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // The close button of the window is a request the app may answer (see onCloseRequest); only a
    // signal (SIGTERM, SIGINT) still arrives as SDL's quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    prepareDisplayWatch(config.offscreen);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "engine: cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    // A size from the settings may be anything; the window gets at least its smallest size.
    int minWidth = std::max(1, config.minWidth);
    int minHeight = std::max(1, config.minHeight);
    windowedWidth_ = std::clamp(config.width, minWidth, 16384);
    windowedHeight_ = std::clamp(config.height, minHeight, 16384);
    Uint32 flags = SDL_WINDOW_SHOWN | (config.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                   (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowedWidth_, windowedHeight_, flags);
    if (window_ == nullptr) {
        std::fprintf(stderr, "engine: cannot open a window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, minWidth, minHeight);
    fullscreenKey_ = config.fullscreenKey;
    SDL_Renderer* hardware =
        config.software ? nullptr : SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (hardware != nullptr) {
        renderer_ = std::make_unique<SdlRenderer>(hardware);
        accelerated_ = true;
    } else {
        // The window's own pixel buffer, made now: SDL would otherwise make it on the first frame,
        // through a renderer of its own that may even recreate the window.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_GetWindowSurface(window_);
        renderer_ = std::make_unique<SoftwareRenderer>();
        accelerated_ = false;
    }
    // Now that the renderer is made: an accelerated one may have made the window anew.
    watchDisplay();

    Director* director = Director::getInstance();
    director->setDesignResolution(config.designWidth, config.designHeight);
    updateFrameSize();
    director->setRenderer(renderer_.get());
    director->setDrawOnlyWhenChanged(true);
    if (!config.assetPaths.empty()) FileUtils::getInstance().setSearchPaths(config.assetPaths);
    if (config.audio) Audio::setInstance(Audio::openDefault());
    lastTicks_ = SDL_GetPerformanceCounter();
    nextFrame_ = lastTicks_;
    return true;
}

void WindowApp::close() {
    if (window_ == nullptr) return;
    Director::destroyInstance();
    Audio::setInstance(nullptr);
    renderer_.reset();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    unwatchDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowApp::updateFrameSize() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Director::getInstance()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    Uint32 flags = SDL_GetWindowFlags(window_);
    // The size to remember is the one the user gave the window, not the screen's or a maximised one.
    if (w > 0 && h > 0 &&
        (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0) {
        windowedWidth_ = w;
        windowedHeight_ = h;
    }
}

void WindowApp::setTitle(const std::string& title) {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

bool WindowApp::isFullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowApp::setFullscreen(bool fullscreen) {
    if (window_ == nullptr || fullscreen == isFullscreen()) return;
    int width = windowedWidth_;
    int height = windowedHeight_;
    if (fullscreen) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        windowedPlaceKnown_ = true;
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "engine: cannot %s fullscreen: %s\n", fullscreen ? "enter" : "leave",
                     SDL_GetError());
        return;
    }
    // Back to the windowed size, which not every window system restores by itself.
    if (!fullscreen) {
        SDL_SetWindowSize(window_, width, height);
        if (windowedPlaceKnown_) SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    matchNativeWindow();
    updateFrameSize();
    if (onWindowChanged) onWindowChanged();
}

void WindowApp::setWindowSize(int width, int height) {
    if (window_ == nullptr || width <= 0 || height <= 0) return;
    windowedWidth_ = width;
    windowedHeight_ = height;
    // In fullscreen the size waits for the way back to a window.
    if (!isFullscreen()) {
        SDL_SetWindowSize(window_, width, height);
        updateFrameSize();
    }
}

KeyCode WindowApp::mapKeyEvent(int key, int modifiers) {
    if (key == SDLK_z && (modifiers & KMOD_CTRL) != 0) return KeyCode::Undo;
    return mapKey(key);
}

KeyCode WindowApp::mapKey(int key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_INSERT:
            return KeyCode::Insert;
        default:
            return KeyCode::Unknown;
    }
}

void WindowApp::handle(const SDL_Event& event) {
    Director* director = Director::getInstance();
    EventDispatcher* input = director->getEventDispatcher();
    auto point = [director](int x, int y) {
        return director->frameToDesign(Vec2(static_cast<float>(x), static_cast<float>(y)));
    };
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_SYSWMEVENT:
            if (destroyedBy(event)) quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    if (!onCloseRequest || !onCloseRequest()) quit_ = true;
                    director->setNeedsRedraw();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateFrameSize();
                    if (onWindowChanged) onWindowChanged();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (onEnterBackground) onEnterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (onEnterForeground) onEnterForeground();
                    director->setNeedsRedraw();
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    director->setNeedsRedraw();  // the window system lost the picture
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (onEnterBackground) onEnterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (onEnterForeground) onEnterForeground();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !touching_) {
                touching_ = true;
                director->setNeedsRedraw();
                input->touchBegan(0, point(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (touching_) {
                director->setNeedsRedraw();
                input->touchMoved(0, point(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && touching_) {
                touching_ = false;
                director->setNeedsRedraw();
                input->touchEnded(0, point(event.button.x, event.button.y));
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                // A right click is a key of its own: the table plays or buries with it wherever it is.
                director->setNeedsRedraw();
                input->keyReleased(KeyCode::SecondaryClick);
            }
            break;
        case SDL_KEYDOWN:
            if (fullscreenKey_ && event.key.keysym.sym == SDLK_F11) {
                if (event.key.repeat == 0) setFullscreen(!isFullscreen());
                break;
            }
            director->setNeedsRedraw();
            if (event.key.repeat == 0)
                input->keyPressed(mapKeyEvent(event.key.keysym.sym, event.key.keysym.mod));
            break;
        case SDL_KEYUP:
            if (fullscreenKey_ && event.key.keysym.sym == SDLK_F11) break;
            director->setNeedsRedraw();
            input->keyReleased(mapKeyEvent(event.key.keysym.sym, event.key.keysym.mod));
            break;
        default:
            break;
    }
}

void WindowApp::present() {
    auto* software = dynamic_cast<SoftwareRenderer*>(renderer_.get());
    if (software == nullptr) return;  // the hardware renderer presents in endFrame
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const Image& frame = software->getFrame();
    if (surface == nullptr || frame.empty()) return;
    int w = std::min(surface->w, frame.width);
    int h = std::min(surface->h, frame.height);
    SDL_LockSurface(surface);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(), frame.width * 4,
                      surface->format->format, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

bool WindowApp::ending() const {
    return quit_ || gEndRequested.load() || windowGone() || Director::getInstance()->isExitRequested();
}

bool WindowApp::waitForEvent(double seconds, SDL_Event* event) {
    // Whole milliseconds, at least one, so that a wait never turns into a spin.
    auto ms = static_cast<int>(std::clamp(seconds * 1000, 1.0, 60000.0));
    SDL_Event local;
    SDL_Event* into = event != nullptr ? event : &local;
    if (SDL_WaitEventTimeout(into, ms) != 1) return false;
    if (event == nullptr) handle(local);
    return true;
}

void WindowApp::frame(uint64_t now, double dt) {
    Director* director = Director::getInstance();
    auto interval = static_cast<uint64_t>(director->getAnimationInterval() *
                                          static_cast<double>(SDL_GetPerformanceFrequency()));
    lastTicks_ = now;
    nextFrame_ = now + interval;
    unsigned long long drawn = director->getDrawnFrameCount();
    director->stepFrame(static_cast<float>(dt));
    if (director->getDrawnFrameCount() != drawn) present();
}

bool WindowApp::runOnce() {
    if (window_ == nullptr) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    Director* director = Director::getInstance();
    if (ending()) return false;

    auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    if (!director->isAnimating()) {
        // Stopped (minimised): no frames until the window comes back; the time away is no game time.
        waitForEvent(kLongestWait, nullptr);
        lastTicks_ = SDL_GetPerformanceCounter();
        nextFrame_ = lastTicks_;
        return !ending();
    }
    if (now < nextFrame_) {
        // Not yet time for the next frame: wait for it, taking input meanwhile.
        waitForEvent(static_cast<double>(nextFrame_ - now) / frequency, nullptr);
        return !ending();
    }
    double since = static_cast<double>(now - lastTicks_) / frequency;
    double idle = director->getIdleTimeout();
    if (idle > since) {
        // Nothing to draw or run yet: sleep until something is due or input comes. The clock is then
        // brought up to the present before the input is handled, so that what the input starts is
        // timed from the moment it came, not from the last frame.
        double wait = std::min(idle - since, kLongestWait);
        bool input = waitForEvent(wait, &event);
        now = SDL_GetPerformanceCounter();
        double slept = static_cast<double>(now - lastTicks_) / frequency;
        frame(now, std::min(slept, since + wait + kLongestStep));
        if (input) handle(event);
        return !ending();
    }
    frame(now, std::min(since, kLongestStep));
    return !ending();
}

int WindowApp::run() {
    while (runOnce()) {
    }
    return 0;
}

}  // namespace engine
