// SPDX-License-Identifier: MIT
// Background music and sound effects. The silent backend plays nothing and remembers what it was asked
// (headless runs and tests); the mixer backend plays through SDL_mixer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Audio {
  public:
    virtual ~Audio();

    // The backend in use; silent until another is installed.
    static Audio& getInstance();
    static void setInstance(std::unique_ptr<Audio> audio);
    // SDL_mixer when an audio device (or SDL's dummy driver) opens, else the silent backend. Never fails.
    static std::unique_ptr<Audio> openDefault();

    // File names go through the asset search path. A missing file plays nothing, with one warning.
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    // Stops the music; it stays loaded.
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Plays an effect and returns its id (-1 when nothing plays).
    virtual int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                           float gain = 1.0f) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
};

class SilentAudio : public Audio {
  public:
    struct EffectCall {
        std::string file;
        bool loop;
        float pitch;
        float pan;
        float gain;
        int id;
    };

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f) override;
    void stopEffect(int) override {}
    void stopAllEffects() override { ++stopAllEffectsCount_; }

    // What was asked, for tests.
    const std::vector<std::string>& getPreloadedMusic() const { return preloadedMusic_; }
    const std::string& getMusic() const { return music_; }
    bool isMusicLooping() const { return musicLoop_; }
    int getMusicStartCount() const { return musicStarts_; }
    const std::vector<EffectCall>& getEffects() const { return effects_; }
    int getStopAllEffectsCount() const { return stopAllEffectsCount_; }
    void clearLog();

  private:
    std::vector<std::string> preloadedMusic_;
    std::string music_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    int musicStarts_ = 0;
    std::vector<EffectCall> effects_;
    int stopAllEffectsCount_ = 0;
    int nextId_ = 0;
};

}  // namespace engine
