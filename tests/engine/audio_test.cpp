// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "EngineFixture.h"
#include "engine/Window.h"

namespace {

using namespace engine;

// A short silent WAV file.
void writeWav(const std::string& path, int samples) {
    // Writes the bytes as they lie in memory. WAV fields are little-endian, so this counts on a
    // little-endian machine.
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    // Two bytes per sample: 16 bits, one channel.
    uint32_t data = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. For
    // 44100 samples that is 36 + 88200 = 88236.
    u32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, 1);  // mono
    u32(out, 22050);
    // Bytes per second: the sample rate times the 2 bytes of a mono frame.
    u32(out, 22050 * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, data);
    for (int i = 0; i < samples; ++i) u16(out, 0);
}

class AudioTest : public enginetest::EngineTest {};

// The scratch folder holds no sound files here, so the silent backend must record requests without
// needing the file.
TEST_F(AudioTest, SilentBackendRemembersWhatItWasAskedToPlay) {
    SilentAudio& audio = app_.getAudio();
    // Code that reaches audio through getInstance has to get the app's own backend, or the records
    // below would miss its calls.
    EXPECT_EQ(&Audio::getInstance(), &audio);
    audio.preloadMusic("sound/bgMusic.mp3");
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("sound/bgMusic.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isMusicLooping());
    int a = audio.playEffect("sound/btn.mp3");
    int b = audio.playEffect("sound/tick.mp3");
    EXPECT_NE(a, b);
    ASSERT_EQ(audio.getEffects().size(), 2u);
    // The other values are the defaults for a call that gives only a file name.
    EXPECT_EQ(audio.getEffects()[0].file, "sound/btn.mp3");
    EXPECT_EQ(audio.getEffects()[0].pitch, 1.0f);
    EXPECT_EQ(audio.getEffects()[0].pan, 0.0f);
    EXPECT_EQ(audio.getEffects()[0].gain, 1.0f);
    EXPECT_FALSE(audio.getEffects()[0].loop);
    audio.stopMusic();
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.getStopAllEffectsCount(), 1);
}

TEST_F(AudioTest, MixerOpensEvenWithoutASoundCardAndShrugsOffMissingFiles) {
    // With no driver named, a machine without a sound card falls back to SDL's dummy driver.
    unsetenv("SDL_AUDIODRIVER");
    // Two seconds of sound, written to the folder that serves as asset root, so the bare name
    // finds it.
    writeWav(assets_.file("tick.wav"), 22050 * 2);
    std::unique_ptr<Audio> audio = Audio::openDefault();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(dynamic_cast<SilentAudio*>(audio.get()), nullptr);  // the real mixer
    // A playing effect has a number from 1 up; a failed one gives -1.
    EXPECT_GE(audio->playEffect("tick.wav"), 1);
    audio->playMusic("tick.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());

    testing::internal::CaptureStderr();
    EXPECT_EQ(audio->playEffect("sound/missing.mp3"), -1);
    EXPECT_EQ(audio->playEffect("sound/missing.mp3"), -1);
    audio->playMusic("sound/missing.mp3", true);
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_NE(warnings.find("missing.mp3"), std::string::npos);
    // The first and last mention are the same one, so the repeated effect and the music request
    // added no further warning.
    EXPECT_EQ(warnings.find("missing.mp3"), warnings.rfind("missing.mp3"));  // one warning per file
    audio->stopAllEffects();
}

TEST_F(AudioTest, ANamedDriverThatCannotOpenGivesSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<Audio> audio = Audio::openDefault();
    // Cleared before the assertion, which returns on failure and would otherwise leave the bad
    // driver name set for later tests.
    unsetenv("SDL_AUDIODRIVER");
    // A driver asked for by name gets no fallback to the dummy one; the result is the silent
    // backend, which still hands out effect numbers.
    ASSERT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
    EXPECT_GE(audio->playEffect("sound/btn.mp3"), 1);
}

TEST(KeyMapTest, WindowKeysBecomeEngineKeyCodes) {
    struct Case {
        int sdl;
        KeyCode code;
    };
    // The back key of a phone counts as Escape, and a key without a mapping gives Unknown.
    for (Case c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Escape},
                   Case{SDLK_BACKSPACE, KeyCode::Backspace}, Case{SDLK_RETURN, KeyCode::Return},
                   Case{SDLK_a, KeyCode::A}, Case{SDLK_z, KeyCode::Z}, Case{SDLK_7, KeyCode::Num7},
                   Case{SDLK_F12, KeyCode::F12}, Case{SDLK_LEFT, KeyCode::Left},
                   Case{SDLK_CAPSLOCK, KeyCode::Unknown}}) {
        EXPECT_EQ(WindowApp::mapKey(c.sdl), c.code) << c.sdl;
    }
    // Pins the numeric values too, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(WindowApp::mapKey(SDLK_ESCAPE)), 6);
    EXPECT_EQ(static_cast<int>(WindowApp::mapKey(SDLK_BACKSPACE)), 7);
}

}  // namespace
