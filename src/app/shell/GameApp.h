// SPDX-License-Identifier: MIT
// The application object: what the platform starts at launch and tells when the app goes to the
// background and comes back. It sets the screen up, builds the card table, seeds the random generator
// and opens the start screen.
#pragma once

#include <optional>

#include "flow/record/DealJournal.h"

#include <functional>
#include <string>

class GameApp {
  public:
    // The buffers the view is asked for: 8 bits per colour channel and alpha, 24 of depth, 8 of stencil.
    struct GLContextAttrs {
        int redBits = 8;
        int greenBits = 8;
        int blueBits = 8;
        int alphaBits = 8;
        int depthBits = 24;
        int stencilBits = 8;
    };
    // Opens the view the game draws into under the given name; false when it cannot be opened. The
    // desktop opens its window here; a test that runs headless has its view already and passes none.
    using ViewOpener = std::function<bool(const std::string& name)>;

    static constexpr const char* kViewName = "tablefour";
    static constexpr float kDesignWidth = 1280;
    static constexpr float kDesignHeight = 720;
    static constexpr double kFrameInterval = 1.0 / 60;

    explicit GameApp(ViewOpener openView = {});
    // Stops recording the deals into the match's history.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Instead of the start screen, the launch shows this record read-only (shengji --replay).
    void setReplay(DealJournal journal) { replay_ = std::move(journal); }

    void initGLContextAttrs();
    const GLContextAttrs& getGLContextAttrs() const { return glContextAttrs_; }

    // Launch, in order: the view, the frame interval, the design resolution (width fixed at 1280), the
    // card table, the random seed from the clock, the recording of every finished deal into the
    // match's history, then the start screen as the first scene. False
    // when the view or the start screen cannot be made.
    bool applicationDidFinishLaunching();
    // The frame loop stops in the background and runs again in the foreground; nothing else pauses.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The window's close button. A table with a deal in progress, on screen or still fading in, holds
    // the close for its question (true); a fade to it is cut short so that the question can be answered.
    // Anything else closes at once (false).
    static bool askBeforeClosing();

    // Stops the game thread of every table on screen (one, or two during the fade between them) and
    // waits for it, without tearing the screen down: the last orderly step when the window system is
    // gone and the process must end at once.
    static void stopGameThreads();

  private:
    ViewOpener openView_;
    GLContextAttrs glContextAttrs_;
    std::optional<DealJournal> replay_;
};
