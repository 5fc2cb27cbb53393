// SPDX-License-Identifier: MIT
#include "ui/sound/SoundManager.h"

#include "engine/Audio.h"
#include "host/AppSettings.h"

namespace {

// Keeps the music and effects switches in memory and in the settings store, and turns each sound
// request into an engine audio call with a fixed file name. init() loads both switches when
// getInstance() first builds the object; afterwards the setters write store and member together,
// so the two agree. playBgMusic() and stopBgMusic() change the switch as well as the playback,
// while the effect methods end in an engine call that touches neither switch.
constexpr int kStoredOn = 2;
// Off needs a value of its own, because init() reads with a default of 0 and takes 0 to mean that
// nothing is stored.
constexpr int kStoredOff = 1;

SoundManager* g_instance = nullptr;

void store(const char* key, bool on) { appSettings().setInteger(key, on ? kStoredOn : kStoredOff); }

}  // namespace

SoundManager* SoundManager::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new SoundManager();
        g_instance->init();
    }
    return g_instance;
}

void SoundManager::destroyInstance() {
    // Pointers that callers kept from getInstance() dangle after this; clearing g_instance makes
    // the next call build a new object.
    delete g_instance;
    g_instance = nullptr;
}

bool SoundManager::init() {
    engine::SettingsStore& settings = appSettings();
    int music = settings.getInteger(kBgMusicKey, 0);
    // The music key alone decides whether this is a first launch. With music stored as 1 and no
    // effects value, music is off and effects read 0, which is not 1, so they are on.
    if (music != 0) {
        // Anything but "off" counts as on, so a damaged value never silences the game for good.
        bgOn_ = music != kStoredOff;
        sfxOn_ = settings.getInteger(kEffectsKey, 0) != kStoredOff;
    } else {
        store(kBgMusicKey, true);
        store(kEffectsKey, true);
        bgOn_ = true;
        sfxOn_ = true;
    }
    engine::Audio::getInstance().preloadMusic(kBgMusicFile);
    return true;
}

void SoundManager::setBgMusicPlay(bool on) {
    store(kBgMusicKey, on);
    bgOn_ = on;
}

void SoundManager::setGameMusicPlay(bool on) {
    store(kEffectsKey, on);
    sfxOn_ = on;
}

void SoundManager::playBgMusic() {
    setBgMusicPlay(true);
    engine::Audio& audio = engine::Audio::getInstance();
    // The switch is already stored by now, so a call while music plays still records "on" but does
    // not restart the track.
    if (!audio.isMusicPlaying()) audio.playMusic(kBgMusicFile, true);
}

void SoundManager::stopBgMusic() {
    setBgMusicPlay(false);
    engine::Audio::getInstance().stopMusic();
}

void SoundManager::exitGameLayer() {
    engine::Audio& audio = engine::Audio::getInstance();
    // Unlike stopBgMusic(), this leaves the switches alone, so the next table still finds isBgOn()
    // true and starts the music again.
    if (bgOn_) audio.stopMusic();
    if (sfxOn_) audio.stopAllEffects();
}

void SoundManager::playEffect(const char* file) {
    engine::Audio::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playTimerSound() {
    // Calls the engine directly because playEffect() of this class drops the id, which
    // getTickEffectId() has to report.
    tickEffectId_ = engine::Audio::getInstance().playEffect("sound/tick.mp3", false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playCallMainSound(CallMainKindE kind) {
    switch (kind) {
        case CallMainKindEFirst:
            playEffect("sound/music/liangzhu.mp3");
            break;
        case CallMainKindEDouble:
            playEffect("sound/music/zhibao.mp3");
            break;
        case CallMainKindEOver:
            playEffect("sound/music/fanzhu.mp3");
            break;
        case CallMainKindEUnused:
        case CallMainKindENoMain:
            playEffect("sound/music/wuzhu.mp3");
            break;
    }
}

void SoundManager::playCardMsgSound(int code) {
    switch (code) {
        case kCodeTakesTrick:
            playEffect("sound/music/bi.mp3");
            break;
        case kCodeTrumpLead:
            playEffect("sound/music/zhu.mp3");
            break;
        case kCodeFollow:
            playEffect("sound/music/dianpai.mp3");
            break;
        case kCodeTractorLead:
            playEffect("sound/music/tuolaji.mp3");
            break;
        case kCodeDumpLead:
            playEffect("sound/music/shuaipai.mp3");
            break;
        // The suit is added to the base, so code 52 is suit 2 and plays the hearts file; 54
        // matches no case and stays silent.
        case kCodeSuitLeadBase + 0:
            playEffect("sound/music/fangpian.mp3");
            break;
        case kCodeSuitLeadBase + 1:
            playEffect("sound/music/meihua.mp3");
            break;
        case kCodeSuitLeadBase + 2:
            playEffect("sound/music/hongtao.mp3");
            break;
        case kCodeSuitLeadBase + 3:
            playEffect("sound/music/heitao.mp3");
            break;
        default:
            break;
    }
}

void SoundManager::playSendCardSound() { playEffect("sound/sendcard.mp3"); }

void SoundManager::playChoosePlayCardSound() { playEffect("sound/chosecard.mp3"); }

void SoundManager::playBtnPressSound() { playEffect("sound/btn.mp3"); }

void SoundManager::playChangeScoreSound() { playEffect("sound/scoreChange.mp3"); }

void SoundManager::playShengjiSound() { playEffect("sound/shengji.mp3"); }

void SoundManager::playWinSound() { playEffect("sound/win.mp3"); }

void SoundManager::playLoseSound() { playEffect("sound/lose.mp3"); }

void SoundManager::playErrorSound() { playEffect("sound/wrong.mp3"); }

void SoundManager::playShuaipsSound() { playEffect("sound/shuapaisbai.mp3"); }
