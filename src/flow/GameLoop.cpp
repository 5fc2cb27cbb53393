// SPDX-License-Identifier: MIT
// The game loop: its thread, its ticks, and the steps a driver takes when it runs the loop itself.
#include <algorithm>
#include <atomic>

#include "flow/CardPlay.h"

namespace {

std::atomic<CardPlay::HostThreadAttach> gHostAttach{nullptr};
std::atomic<CardPlay::HostThreadDetach> gHostDetach{nullptr};

// The name the game thread goes by on the phone's Java side.
constexpr const char* kGameThreadName = "Resource Load";

}  // namespace

void CardPlay::setHostThreadHooks(HostThreadAttach attach, HostThreadDetach detach) {
    gHostAttach.store(attach);
    gHostDetach.store(detach);
}

void CardPlay::attachHostThread() {
    // The phone build attaches the game thread to the Java VM here, so that the engine may reach the host
    // activity from it. Nothing takes its place on the desktop unless a host installs a hook.
    if (HostThreadAttach attach = gHostAttach.load()) attach(kGameThreadName);
    hostAttached_ = true;
}

void CardPlay::detachHostThread() {
    if (!hostAttached_) return;
    hostAttached_ = false;
    if (HostThreadDetach detach = gHostDetach.load()) detach();
}

// ---- the thread ----

void CardPlay::ThreadStart(void* cardPlay) { static_cast<CardPlay*>(cardPlay)->start(); }

void CardPlay::start() {
    beginDeal();
    while (stepTick()) {
    }
    endDeal();
}

bool CardPlay::startGameThread() {
    if (gameThread_.joinable() || begun_ || threaded_.load()) return false;
    threaded_.store(true);
    gameThread_ = std::thread(&CardPlay::ThreadStart, this);
    return true;
}

bool CardPlay::continueOnGameThread() {
    if (!begun_ || gameThread_.joinable() || threaded_.load()) return false;
    threaded_.store(true);
    gameThread_ = std::thread([this] {
        // The seats of this thread read this deal's rules object, as prepareDeal set it on the thread
        // that began the deal.
        Player::setGameManager(&gameManager_);
        while (stepTick()) {
        }
        endDeal();
    });
    return true;
}

void CardPlay::joinGameThread() {
    if (!gameThread_.joinable()) return;
    if (gameThread_.get_id() == std::this_thread::get_id()) return;
    gameThread_.join();
}

void CardPlay::requestStop() {
    {
        // Under the pause's lock, so a game thread about to sleep cannot miss the wake-up.
        std::lock_guard<std::mutex> guard(stopLock_);
        running_.store(false);
    }
    stopCv_.notify_all();
}

// ---- the loop's parts ----

void CardPlay::beginDeal() {
    if (begun_) return;
    begun_ = true;
    attachHostThread();
    prepareDeal();
    for (std::vector<Card*>& cards : dealt_) {
        cards.clear();
        cards.reserve(kDealHandCards);
    }
    bottomDrawn_.clear();

    post(CmdMsg(CmdType::GameInfo, GameManagerMsg{gameManager_.getPlayerPoint(), gameManager_.getAiPoint(),
                                                  gameManager_.getMainName()}));

    gameManager_.setGameStatus(GameStatusDealing);
    phaseTicks_ = 0;
    pauseTicks_ = 0;
    dealSteps_ = 0;
    tickCount_.store(0);
}

bool CardPlay::stepTick() {
    if (!begun_ || !running_.load()) return false;
    // The clock is read only when there is a pause to keep: at a tick of 0 the loop runs flat out.
    const bool paced = tickInterval_.load().count() > 0;
    // Only the thread that runs the loop moves the count, so a load and a store do (no locked add).
    std::int64_t tick = tickCount_.load(std::memory_order_relaxed);
    if (skipIdleTicks_ && !paced && !threaded_.load()) {
        // The idle ticks are counted as if they had run: the deal's clock reads the same at every tick
        // that acts.
        const int idle = idleTicksAhead();
        if (gameManager_.getGameStatus() == GameStatusLookBack) {
            pauseTicks_ += idle;
        } else {
            phaseTicks_ += idle;
        }
        tick += idle;
    }
    tickCount_.store(tick + 1, std::memory_order_release);
    if (tickHook_) tickHook_(*this, tick);
    if (!running_.load()) return false;

    const auto acting = paced ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    actOnStatus();
    // The deal's result ends the loop at once: no pause, and no message is handled after it.
    if (!running_.load()) return false;
    // A tick that thought for a while pauses only for what is left of it, so the pace holds.
    waitTick(paced ? std::chrono::steady_clock::now() - acting : std::chrono::nanoseconds(0));
    if (!running_.load()) return false;
    UIMsgHandle();
    return running_.load();
}

void CardPlay::endDeal() { detachHostThread(); }

void CardPlay::actOnStatus() {
    switch (gameManager_.getGameStatus()) {
        case GameStatusDealing:
            if (++phaseTicks_ >= kDealStepTicks) {
                phaseTicks_ = 0;
                dealCallMainDo(++dealSteps_);
            }
            break;
        case GameStatusCallWindow:
            CallMainDo(phaseTicks_);
            break;
        case GameStatusPress:
            pressCard();
            break;
        case GameStatusPlaying:
            if (++phaseTicks_ >= kTurnTicks) {
                phaseTicks_ = 0;
                playCard();
            } else if (phaseTicks_ == 1) {
                thinkAhead();
            }
            break;
        case GameStatusLookBack:
            if (++pauseTicks_ >= kLookBackTicks) {
                pauseTicks_ = 0;
                post(CmdMsg::none(CmdType::PreCardsOver));
                gameManager_.setGameStatus(savedStatus_);
            }
            break;
        default:
            break;
    }
}

int CardPlay::idleTicksAhead() const {
    // A message of the table's is handled in the very next tick.
    if (cmdManager_.cmdSizeUIToBack() > 0) return 0;
    // The ticks before the one that acts, by the counting of actOnStatus. A phase that waits for the
    // table (the person's bury or play, the countdown) or acts every tick (burying) jumps nothing.
    switch (gameManager_.getGameStatus()) {
        case GameStatusDealing:
            return std::max(0, kDealStepTicks - 1 - phaseTicks_);
        case GameStatusCallWindow: {
            // The computer seats call at the middle and at the end of the window.
            const int acts = phaseTicks_ < kCallWindowTicks / 2 ? kCallWindowTicks / 2 : kCallWindowTicks;
            return std::max(0, acts - 1 - phaseTicks_);
        }
        case GameStatusPlaying:
            // The expert thinks at the first tick of a turn.
            if (computerLevel_ == ComputerLevel::Expert && phaseTicks_ == 0) return 0;
            return std::max(0, kTurnTicks - 1 - phaseTicks_);
        case GameStatusLookBack:
            return std::max(0, kLookBackTicks - 1 - pauseTicks_);
        default:
            return 0;
    }
}

std::chrono::milliseconds CardPlay::getTickIntervalFor(GameStatus status) const {
    const std::chrono::milliseconds tick = tickInterval_.load();
    if (!isPacedStatus(status) || tick.count() <= 0) return tick;
    return std::max(std::chrono::milliseconds(1), tick / pace_.load());
}

void CardPlay::waitTick(std::chrono::nanoseconds spent) {
    // The pause of the status the tick has left the deal in: the deal's last step, for one, pauses as
    // the calling window does.
    const std::chrono::milliseconds tick = getTickIntervalFor(gameManager_.getGameStatus());
    if (tick.count() <= 0 || spent >= tick) {
        // No pause: on a thread of its own the loop still lets the table's thread in.
        if (threaded_.load()) std::this_thread::yield();
        return;
    }
    std::unique_lock<std::mutex> lock(stopLock_);
    stopCv_.wait_for(lock, tick - spent, [this] { return !running_.load(); });
}
