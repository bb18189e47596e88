// The background-music choice behind the in-game music panel: three kinds of
// music (0 the stage's default music, 1 the special music for Japanese, 2 the
// player's own music), played through the audio engine or the player's own
// music player, the panel state (1 to 6) for redrawing, and a copy of the
// soft preferences written back when the music switch is saved.
#pragma once

#include <memory>
#include <string>

class UserMusicPlayer;

class GamePreferenceBaseObjc {
public:
    static constexpr int kDefaultMusic = 0;
    static constexpr int kSpecialMusic = 1;
    static constexpr int kUserMusic = 2;

    // Created on first use, under a lock.
    static GamePreferenceBaseObjc* sharedPreference();
    // Drops the shared instance (at shutdown, or to stand for a new process).
    static void purgeSharedPreference();

    ~GamePreferenceBaseObjc();

    void loadSoftPref();
    void updateSoftPref();

    void playBackgroundMusicFile(const std::string& file, bool loop);
    // The stage's own music: "music_3.mp3" in stage 3, "music_6.mp3" in
    // stage 2, "music_1.mp3" anywhere else.
    static std::string defaultMusicFile();
    void playDefaultBackgroundMusic();
    void playSpecialBackgroundMusic();
    void playUserCustomizeiPodMusic();
    void playMusicType(int type);
    void playMusicTypeIfAvailable(int type);
    void playOST();
    void playTM33();
    void pauseAll();
    void pausePlayMusic();
    void resumePlayMusic();
    void setMuiscEnable(bool enable, bool needSave);
    void setMuiscEnable(bool enable) { setMuiscEnable(enable, true); }
    void changeToPlayUseriPodMusicPlayer();
    void playNextMusic();

    static int nextType(int type);
    bool isTypeAvailable(int type);
    bool shouldPlaySpecialBackgroundMusic();
    bool shouldPlayUserCustomizeiPodMusic();
    int nextAvailabelType();
    int currentMusicState() const;
    void refreshCurrentMusicState();
    void refreshPanelState(int state);
    void setCurrentMusicType(int type, bool needRefreshState);
    void saveMusicType();
    UserMusicPlayer* currentRootViewController();

    bool playingBackgroundMusic() const { return m_playingBackgroundMusic; }
    int currentMusicType() const { return m_currentMusicType; }

    // Soft preferences: kept, and written by updateSoftPref.
    bool useAcceler() const { return m_bUseAcceler; }
    void setUseAcceler(bool value) { m_bUseAcceler = value; }
    bool playMusic() const { return m_bPlayMusic; }
    void setPlayMusic(bool value) { m_bPlayMusic = value; }
    bool closeLocalPush() const { return m_closeLocalPush; }
    void setCloseLocalPush(bool value) { m_closeLocalPush = value; }
    bool playEffect() const { return m_bPlayEffect; }
    void setPlayEffect(bool value) { m_bPlayEffect = value; }
    bool haveSaveData() const { return m_haveSaveData; }
    void setHaveSaveData(bool value) { m_haveSaveData = value; }
    bool bRate() const { return m_bRate; }
    void setBRate(bool value) { m_bRate = value; }
    int startupCount() const { return m_startupCount; }
    void setStartupCount(int value) { m_startupCount = value; }
    // Kept only; the audio engine's volumes are set elsewhere.
    float effectVolume() const { return m_effectVolume; }
    void setEffectVolume(float value) { m_effectVolume = value; }
    float musicVolume() const { return m_musicVolume; }
    void setMusicVolume(float value) { m_musicVolume = value; }

private:
    GamePreferenceBaseObjc();

    bool m_playingBackgroundMusic = false;
    int m_currentMusicType = kDefaultMusic;
    bool m_bUseAcceler = false;
    bool m_bPlayMusic = true;
    bool m_closeLocalPush = false;
    bool m_bPlayEffect = true;
    bool m_haveSaveData = false;
    bool m_bRate = true;
    int m_startupCount = 0;
    float m_effectVolume = 1.0f;
    float m_musicVolume = 1.0f;
    std::unique_ptr<UserMusicPlayer> m_rootViewController;
};
