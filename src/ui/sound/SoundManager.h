// SPDX-License-Identifier: MIT
// Every sound of the table, and the two switches the player sets (background music, sound effects),
// which are stored between launches under "BGMASIC" and "GAMEMUSIC" (2 on, 1 off, 0 never stored).
// The playing operations do not look at the switches: each caller checks isSfxOn() (or isBgOn()) first,
// because some of them decide on more than the switch. UI thread only.
#pragma once

#include "rules/CallMainKind.h"

class SoundManager {
  public:
    // The instance; the first call creates it and reads the switches.
    static SoundManager* getInstance();
    // Tests only: drops the instance, so the next getInstance() reads the stored switches again as a
    // new launch would. The game never destroys it.
    static void destroyInstance();

    // Reads the switches; on the first launch ever stores both as on. Preloads the background music.
    bool init();

    // Store the switch and remember it.
    void setBgMusicPlay(bool on);
    void setGameMusicPlay(bool on);
    // Switch the music on (stored) and start it looping unless music is already playing.
    void playBgMusic();
    // Switch the music off (stored) and stop it; it stays loaded.
    void stopBgMusic();
    // Leaving the table: stops the music and the effects that are switched on.
    void exitGameLayer();

    void playTimerSound();
    // The voice of a trump call: first call, pair shown, overcall, no trump (3 and 4); other kinds
    // play nothing.
    void playCallMainSound(CallMainKindE kind);
    // The voice of a play, by the code the game thread sends with it; other codes play nothing.
    void playCardMsgSound(int code);
    void playSendCardSound();
    void playChoosePlayCardSound();
    void playBtnPressSound();
    void playChangeScoreSound();
    void playShengjiSound();
    void playWinSound();
    void playLoseSound();
    void playErrorSound();
    void playShuaipsSound();

    bool isBgOn() const { return bgOn_; }
    bool isSfxOn() const { return sfxOn_; }
    // The engine's id of the last tick sound started (-1 before any).
    int getTickEffectId() const { return tickEffectId_; }

    // Sound codes of a play, as the game thread sends them.
    static constexpr int kCodeTakesTrick = 33;
    static constexpr int kCodeTrumpLead = 35;
    static constexpr int kCodeFollow = 42;
    static constexpr int kCodeTractorLead = 48;
    static constexpr int kCodeDumpLead = 49;
    static constexpr int kCodeSuitLeadBase = 50;  // 50 + suit: diamonds, clubs, hearts, spades

    static constexpr const char* kBgMusicKey = "BGMASIC";
    static constexpr const char* kEffectsKey = "GAMEMUSIC";
    static constexpr const char* kBgMusicFile = "sound/bgMusic.mp3";

  private:
    SoundManager() = default;
    void playEffect(const char* file);

    bool bgOn_ = false;
    bool sfxOn_ = false;
    int tickEffectId_ = -1;
};
