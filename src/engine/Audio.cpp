// SPDX-License-Identifier: MIT
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/FileUtils.h"

namespace engine {

namespace {

std::unique_ptr<Audio>& current() {
    static auto* audio = new std::unique_ptr<Audio>(std::make_unique<SilentAudio>());
    return *audio;
}

class MixerAudio : public Audio {
  public:
    // The order matters: playback halts before the sounds are freed, and they are freed while the
    // mixer is still open. The last two calls undo openMixer.
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
        for (auto& [file, music] : music_) Mix_FreeMusic(music);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void preloadMusic(const std::string& file) override { loadMusic(file); }

    void playMusic(const std::string& file, bool loop) override {
        Mix_Music* music = loadMusic(file);
        // The counts differ from those for effects: here 1 plays once, whereas Mix_PlayChannel
        // takes the number of extra repeats, so 0 plays once. In both, -1 repeats for ever.
        if (music != nullptr) Mix_PlayMusic(music, loop ? -1 : 1);
    }

    void stopMusic() override { Mix_HaltMusic(); }

    bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0; }

    void preloadEffect(const std::string& file) override { loadChunk(file); }

    int playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) override {
        // SDL_mixer has no pitch control; effects play at their own pitch (1.0).
        Mix_Chunk* chunk = loadChunk(file);
        if (chunk == nullptr) return -1;
        // The first -1 asks for a free channel; when all are busy the effect is dropped and -1
        // returned.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return -1;
        // A channel keeps its volume and panning from the previous effect, so both are set for
        // every play.
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        // Pan -1 to 1 maps to 0 to 255 for the right side, the left getting the rest. The centre,
        // 127.5, rounds to 128 and leaves 127 on the left.
        auto right = static_cast<uint8_t>(std::lround((std::clamp(pan, -1.0f, 1.0f) + 1) * 127.5f));
        Mix_SetPanning(channel, static_cast<uint8_t>(255 - right), right);
        int id = ++nextId_;
        // A new effect replaces the channel's former id. A late stopEffect with the old id then
        // matches nothing and cannot cut off the newer sound.
        channelIds_[channel] = id;
        return id;
    }

    void stopEffect(int id) override {
        for (auto& [channel, owner] : channelIds_) {
            if (owner == id) Mix_HaltChannel(channel);
        }
    }

    void stopAllEffects() override { Mix_HaltChannel(-1); }

  private:
    // Only successful loads are kept, so a missing file is tried again at each request, though
    // reported once. The returned pointer belongs to the cache; callers must not free it.
    Mix_Music* loadMusic(const std::string& file) {
        auto found = music_.find(file);
        if (found != music_.end()) return found->second;
        std::string path = FileUtils::getInstance().fullPathForFilename(file);
        Mix_Music* music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
        if (music == nullptr) {
            warn(file);
            return nullptr;
        }
        music_[file] = music;
        return music;
    }

    Mix_Chunk* loadChunk(const std::string& file) {
        auto found = chunks_.find(file);
        if (found != chunks_.end()) return found->second;
        std::string path = FileUtils::getInstance().fullPathForFilename(file);
        Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) {
            warn(file);
            return nullptr;
        }
        chunks_[file] = chunk;
        return chunk;
    }

    // Music and effects share the set of reported names.
    void warn(const std::string& file) {
        if (warned_.insert(file).second)
            std::fprintf(stderr, "engine: cannot load sound \"%s\"\n", file.c_str());
    }

    std::unordered_map<std::string, Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> warned_;
    std::unordered_map<int, int> channelIds_;
    int nextId_ = 0;
};

// Looks for sound device nodes, a named PulseAudio server, or a PulseAudio or PipeWire socket in
// the user's runtime folder. A failed file check counts as absent, thanks to the error_code
// overload.
bool soundPossible() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec) || SDL_getenv("PULSE_SERVER") != nullptr) return true;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) return false;
    std::filesystem::path dir(runtime);
    return std::filesystem::exists(dir / "pulse" / "native", ec) ||
           std::filesystem::exists(dir / "pipewire-0", ec);
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Stereo at 44100 Hz; the 2048-frame buffer holds about 46 ms of sound.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0) return true;
    // Shutting the subsystem down after a failure lets openDefault try again with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

Audio::~Audio() = default;

Audio& Audio::getInstance() { return *current(); }

// Null installs a silent instance, so getInstance can dereference without a test. The previous
// instance is destroyed here, which invalidates references to it.
void Audio::setInstance(std::unique_ptr<Audio> audio) {
    current() = audio ? std::move(audio) : std::make_unique<SilentAudio>();
}

std::unique_ptr<Audio> Audio::openDefault() {
    bool named = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
    // Probing the sound drivers on a machine without any sound fills standard error with the sound
    // library's complaints; without a device or a sound server in sight, go straight to the dummy.
    bool open = (named || soundPossible()) && openMixer();
    // A driver named in the environment is respected even when it fails: the result is then
    // silence, not the dummy driver.
    if (!open && !named) {
        // No sound card: SDL's dummy driver keeps timing and file handling as with sound.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        open = openMixer();
    }
    if (!open) return std::make_unique<SilentAudio>();
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Sets the limit on effects sounding together: while 16 play, a further playEffect returns -1.
    Mix_AllocateChannels(16);
    return std::make_unique<MixerAudio>();
}

// ---- SilentAudio

void SilentAudio::preloadMusic(const std::string& file) { preloadedMusic_.push_back(file); }

// Nothing runs out here: even music that does not loop counts as playing until stopMusic.
void SilentAudio::playMusic(const std::string& file, bool loop) {
    music_ = file;
    musicLoop_ = loop;
    musicPlaying_ = true;
    ++musicStarts_;
}

void SilentAudio::stopMusic() { musicPlaying_ = false; }

void SilentAudio::preloadEffect(const std::string&) {}

int SilentAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Ids start at 1, so they never look like the mixer's -1 for failure.
    int id = ++nextId_;
    effects_.push_back({file, loop, pitch, pan, gain, id});
    return id;
}

// The id counter and the current music stay, so effects played after a clear still get new ids.
void SilentAudio::clearLog() {
    preloadedMusic_.clear();
    effects_.clear();
    musicStarts_ = 0;
    stopAllEffectsCount_ = 0;
}

}  // namespace engine
