// The player's sound and application switches: music and effects on or off
// and their volumes, the accelerometer and local-notification switches, the
// rated and saved-game flags, the launch count and the chosen kind of
// background music. Stored under plain keys through the settings API; the
// screens read the fields directly.
//
// The music object (GamePreferenceBaseObjc) keeps its own copy of some of
// these values and writes them under the same keys; whichever writes last
// wins.
#pragma once

#include "engine2d/cocoa/CCObject.h"

class GamePreferenceBase : public engine2d::CCObject {
public:
    GamePreferenceBase() = default;

    virtual bool getUseAcceler() const { return useAcceler; }
    virtual void setUseAcceler(bool value) { useAcceler = value; }
    virtual bool getCloseLocalPush() const { return colseLocalPush; }
    virtual void setCloseLocalPush(bool value) { colseLocalPush = value; }
    virtual bool getHaveSaveData() const { return haveSaveData; }
    virtual void setHaveSaveData(bool value) { haveSaveData = value; }
    virtual bool getRate() const { return rate; }
    virtual void setRate(bool value) { rate = value; }
    virtual int getStartupCount() const { return startupCount; }
    virtual void setStartupCount(int value) { startupCount = value; }

    bool init();
    // Reads every field from the store (absent keys give the defaults).
    void load();
    // Writes every field to the store, without flushing it.
    void save();

    // Passed on to the music object; not saved.
    void setPlayMusic(bool play);
    void setPlayEffect(bool play);
    // Passed on to the music object, written and flushed at once.
    void setEffectVolume(float volume);
    void setMusicVolume(float volume);
    // The music object's music switch; the playMusic field stays as it is.
    void setMusicEnable(bool enable, bool save);
    void changeToPlayUseriPodMusicPlayer();

    bool useAcceler = false;
    // The stored key keeps this spelling.
    bool colseLocalPush = true;
    bool haveSaveData = false;
    bool rate = true;
    int startupCount = 0;
    bool playMusic = true;
    bool playEffect = true;
    float effectVolume = 1.0f;
    float musicVolume = 1.0f;
    // 0 default music, 1 special music, 2 the player's own music.
    int currentMusicPlayType = 0;
};
