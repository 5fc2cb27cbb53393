// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/EngineFixture.h"
#include "host/AppSettings.h"
#include "ui/sound/SoundManager.h"

namespace {

using commontest::TempDir;

// A settings file of its own and a silent audio backend that records what is played. The manager is
// dropped before and after, so each test sees a fresh launch.
class SoundManagerTest : public ::testing::Test {
  protected:
    // The store_ member initializer has already run when this body starts, so a valid store is
    // installed before any manager can be created. Dropping the manager comes last, and
    // destroyInstance must accept being called when none exists.
    SoundManagerTest() {
        setAppSettings(store_.get());
        auto audio = std::make_unique<engine::SilentAudio>();
        // The raw pointer is taken before the move because engine::Audio becomes the owner. It
        // stays usable until the destructor replaces the backend with null.
        audio_ = audio.get();
        engine::Audio::setInstance(std::move(audio));
        SoundManager::destroyInstance();
    }
    ~SoundManagerTest() override {
        // The manager goes first, while its audio backend and settings are still installed. The
        // settings pointer is cleared here because store_ is destroyed only after this body ends,
        // and the global must not outlive it.
        SoundManager::destroyInstance();
        engine::Audio::setInstance(nullptr);
        setAppSettings(nullptr);
    }

    // A new run of the program: the settings read back from the file, a new manager.
    SoundManager* relaunch() {
        // Pointers from earlier getInstance calls are stale after this, so callers must continue
        // with the returned one. The audio backend is not replaced, so its counts and log carry on
        // across the relaunch.
        SoundManager::destroyInstance();
        setAppSettings(nullptr);
        // The global pointer is cleared first because this assignment destroys the store it
        // pointed to. The new store is built before the old one is released, so values must
        // already have reached the file when they were set.
        store_ = std::make_unique<engine::SettingsStore>(path());
        setAppSettings(store_.get());
        return SoundManager::getInstance();
    }

    std::string path() const { return dir_.file("settings.txt"); }
    // Reads through a second store on the same file, so it checks what was written out and not
    // what store_ holds in memory. The tests count on an absent key reading as 0.
    int stored(const char* key) const { return engine::SettingsStore(path()).getInteger(key); }

    // File names in the order played. Comparing the whole list makes an extra or repeated sound
    // fail as well as a wrong one.
    std::vector<std::string> effectFiles() const {
        std::vector<std::string> files;
        for (const auto& e : audio_->getEffects()) files.push_back(e.file);
        return files;
    }

    TempDir dir_;
    std::unique_ptr<engine::SettingsStore> store_ = std::make_unique<engine::SettingsStore>(path());
    engine::SilentAudio* audio_ = nullptr;
};

TEST_F(SoundManagerTest, FirstLaunchSwitchesBothOnAndStoresThem) {
    SoundManager* sound = SoundManager::getInstance();
    EXPECT_TRUE(sound->isBgOn());
    EXPECT_TRUE(sound->isSfxOn());
    EXPECT_EQ(stored("BGMASIC"), 2);
    EXPECT_EQ(stored("GAMEMUSIC"), 2);
    EXPECT_EQ(audio_->getPreloadedMusic(), std::vector<std::string>{"sound/bgMusic.mp3"});
    EXPECT_EQ(SoundManager::getInstance(), sound);
}

// One stored state and the switches expected from it: 1 reads as off, any other number here as on.
struct Stored {
    int music;    // "BGMASIC"
    int effects;  // "GAMEMUSIC", 0 for not stored
    bool bgOn;
    bool sfxOn;
};

// Adds only the parameter interface, because SoundManagerTest already derives from ::testing::Test
// and TestWithParam would bring in a second copy of that base.
class StoredSwitchesTest : public SoundManagerTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(StoredSwitchesTest, ALaunchReadsTheSwitchesIndependently) {
    store_->setInteger("BGMASIC", GetParam().music);
    // For Stored{7, 0, true, true} the key is never written. The effects must still come up on,
    // and the later check expects 0 from the file, so a missing effects key alone does not make
    // the launch store defaults.
    if (GetParam().effects != 0) store_->setInteger("GAMEMUSIC", GetParam().effects);
    SoundManager* sound = relaunch();
    EXPECT_EQ(sound->isBgOn(), GetParam().bgOn);
    EXPECT_EQ(sound->isSfxOn(), GetParam().sfxOn);
    // What was stored is left as it was.
    EXPECT_EQ(stored("BGMASIC"), GetParam().music);
    EXPECT_EQ(stored("GAMEMUSIC"), GetParam().effects);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSwitchesTest,
                         ::testing::Values(Stored{2, 2, true, true}, Stored{1, 2, false, true},
                                           Stored{2, 1, true, false}, Stored{1, 1, false, false},
                                           // only "off" is off: a value of another run reads as on
                                           Stored{7, 0, true, true}, Stored{-3, 1, true, false}));

TEST_F(SoundManagerTest, MusicSwitchedOffStaysOffAfterARestartWhileEffectsKeepTheirOwnSwitch) {
    SoundManager* sound = SoundManager::getInstance();
    sound->setBgMusicPlay(false);
    EXPECT_FALSE(sound->isBgOn());
    EXPECT_EQ(stored("BGMASIC"), 1);
    EXPECT_EQ(stored("GAMEMUSIC"), 2);

    sound = relaunch();
    EXPECT_FALSE(sound->isBgOn());
    EXPECT_TRUE(sound->isSfxOn());
    // Covers both runs, since the backend is shared: neither switching off nor relaunching may
    // start the music.
    EXPECT_EQ(audio_->getMusicStartCount(), 0);

    // Both switches are turned to the opposite of their stored values, so a mix-up of the two keys
    // would show after the next relaunch.
    sound->setGameMusicPlay(false);
    sound->setBgMusicPlay(true);
    sound = relaunch();
    EXPECT_TRUE(sound->isBgOn());
    EXPECT_FALSE(sound->isSfxOn());
}

TEST_F(SoundManagerTest, PlayingTheMusicSwitchesItOnAndStartsItOnce) {
    // Starts from a stored "off", so the checks below prove that playing also turns the switch on
    // and stores it.
    store_->setInteger("BGMASIC", 1);
    SoundManager* sound = relaunch();
    sound->playBgMusic();
    EXPECT_TRUE(sound->isBgOn());
    EXPECT_EQ(stored("BGMASIC"), 2);
    EXPECT_EQ(audio_->getMusic(), "sound/bgMusic.mp3");
    EXPECT_TRUE(audio_->isMusicLooping());
    EXPECT_TRUE(audio_->isMusicPlaying());
    // Already playing: not started again from the beginning.
    sound->playBgMusic();
    EXPECT_EQ(audio_->getMusicStartCount(), 1);

    // Stopping also stores the switch as off. The next play is then a real start, which takes the
    // count from 1 to 2.
    sound->stopBgMusic();
    EXPECT_FALSE(sound->isBgOn());
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(stored("BGMASIC"), 1);
    sound->playBgMusic();
    EXPECT_EQ(audio_->getMusicStartCount(), 2);
}

struct Leaving {
    bool bgOn;
    bool sfxOn;
    bool musicStops;
    int effectStops;
};

class LeavingTest : public SoundManagerTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTest, LeavingTheTableStopsWhatIsSwitchedOn) {
    SoundManager* sound = SoundManager::getInstance();
    // Started on the backend directly, so music is running whatever the switches say. In the cases
    // with bgOn false it must still be running at the end, so neither setBgMusicPlay(false) nor
    // exitGameLayer may stop it.
    audio_->playMusic("sound/bgMusic.mp3", true);
    sound->setBgMusicPlay(GetParam().bgOn);
    sound->setGameMusicPlay(GetParam().sfxOn);
    sound->exitGameLayer();
    EXPECT_EQ(audio_->isMusicPlaying(), !GetParam().musicStops);
    EXPECT_EQ(audio_->getStopAllEffectsCount(), GetParam().effectStops);
}

INSTANTIATE_TEST_SUITE_P(Switches, LeavingTest,
                         ::testing::Values(Leaving{true, true, true, 1}, Leaving{true, false, true, 0},
                                           Leaving{false, true, false, 1}, Leaving{false, false, false, 0}));

// Shared by two suites: code is a play code in the first and the number of a CallMainKindE in the
// second.
struct CodeSound {
    int code;
    const char* file;  // null: nothing plays
};

class CardMsgSoundTest : public SoundManagerTest, public ::testing::WithParamInterface<CodeSound> {};

TEST_P(CardMsgSoundTest, EachPlayCodeHasItsVoice) {
    SoundManager::getInstance()->playCardMsgSound(GetParam().code);
    if (GetParam().file == nullptr) {
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(audio_->getEffects().empty()) << effectFiles().front();
    } else {
        EXPECT_EQ(effectFiles(), std::vector<std::string>{GetParam().file});
    }
}

// The silent codes include the direct neighbours of the sounding ones, such as 34 and 36 around
// 35, or 47 and 54 around the run 48 to 53, so a range that is one too wide fails.
INSTANTIATE_TEST_SUITE_P(
    Codes, CardMsgSoundTest,
    ::testing::Values(CodeSound{33, "sound/music/bi.mp3"}, CodeSound{35, "sound/music/zhu.mp3"},
                      CodeSound{42, "sound/music/dianpai.mp3"}, CodeSound{48, "sound/music/tuolaji.mp3"},
                      CodeSound{49, "sound/music/shuaipai.mp3"}, CodeSound{50, "sound/music/fangpian.mp3"},
                      CodeSound{51, "sound/music/meihua.mp3"}, CodeSound{52, "sound/music/hongtao.mp3"},
                      CodeSound{53, "sound/music/heitao.mp3"}, CodeSound{0, nullptr}, CodeSound{19, nullptr},
                      CodeSound{32, nullptr}, CodeSound{34, nullptr}, CodeSound{36, nullptr},
                      CodeSound{41, nullptr}, CodeSound{43, nullptr}, CodeSound{47, nullptr},
                      CodeSound{54, nullptr}, CodeSound{-1, nullptr}));

class CallSoundTest : public SoundManagerTest, public ::testing::WithParamInterface<CodeSound> {};

TEST_P(CallSoundTest, EachCallKindHasItsVoice) {
    // The cast lets the table include 5 and -1, which must play nothing. Kinds 3 and 4 share one
    // voice.
    SoundManager::getInstance()->playCallMainSound(static_cast<CallMainKindE>(GetParam().code));
    if (GetParam().file == nullptr) {
        EXPECT_TRUE(audio_->getEffects().empty());
    } else {
        EXPECT_EQ(effectFiles(), std::vector<std::string>{GetParam().file});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CallSoundTest,
    ::testing::Values(CodeSound{0, "sound/music/liangzhu.mp3"}, CodeSound{1, "sound/music/zhibao.mp3"},
                      CodeSound{2, "sound/music/fanzhu.mp3"}, CodeSound{3, "sound/music/wuzhu.mp3"},
                      CodeSound{4, "sound/music/wuzhu.mp3"}, CodeSound{5, nullptr}, CodeSound{-1, nullptr}));

TEST_F(SoundManagerTest, EveryEffectPlaysOnceAtNormalPitchPanAndGain) {
    struct Effect {
        void (SoundManager::*play)();
        const char* file;
    };
    const Effect effects[] = {
        {&SoundManager::playSendCardSound, "sound/sendcard.mp3"},
        {&SoundManager::playTimerSound, "sound/tick.mp3"},
        {&SoundManager::playChoosePlayCardSound, "sound/chosecard.mp3"},
        {&SoundManager::playBtnPressSound, "sound/btn.mp3"},
        {&SoundManager::playChangeScoreSound, "sound/scoreChange.mp3"},
        {&SoundManager::playShengjiSound, "sound/shengji.mp3"},
        {&SoundManager::playWinSound, "sound/win.mp3"},
        {&SoundManager::playLoseSound, "sound/lose.mp3"},
        {&SoundManager::playErrorSound, "sound/wrong.mp3"},
        {&SoundManager::playShuaipsSound, "sound/shuapaisbai.mp3"},
    };
    SoundManager* sound = SoundManager::getInstance();
    // The switches are the callers' business: with effects off the operations still play.
    sound->setGameMusicPlay(false);
    for (const Effect& e : effects) {
        // Each round starts with an empty log, so the single entry required below belongs to this
        // operation.
        audio_->clearLog();
        (sound->*e.play)();
        // Has to be an ASSERT, since front() on the next line needs an entry.
        ASSERT_EQ(audio_->getEffects().size(), 1u) << e.file;
        const engine::SilentAudio::EffectCall& call = audio_->getEffects().front();
        EXPECT_EQ(call.file, e.file);
        EXPECT_FALSE(call.loop) << e.file;
        EXPECT_EQ(call.pitch, 1.0f) << e.file;
        EXPECT_EQ(call.pan, 0.0f) << e.file;
        EXPECT_EQ(call.gain, 1.0f) << e.file;
    }
}

TEST_F(SoundManagerTest, TheTickKeepsTheIdOfItsLastSound) {
    SoundManager* sound = SoundManager::getInstance();
    // -1 stands for no tick played yet.
    EXPECT_EQ(sound->getTickEffectId(), -1);
    // The log becomes button, tick, tick. The id must match the last entry and differ from entry
    // 1, the first tick, so each tick replaces the id kept before.
    sound->playBtnPressSound();
    sound->playTimerSound();
    sound->playTimerSound();
    ASSERT_EQ(audio_->getEffects().size(), 3u);
    EXPECT_EQ(sound->getTickEffectId(), audio_->getEffects().back().id);
    EXPECT_NE(sound->getTickEffectId(), audio_->getEffects()[1].id);
}

}  // namespace
