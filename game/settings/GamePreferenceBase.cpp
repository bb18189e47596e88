/*
 * Moves the preference fields to and from the settings store under fixed keys, and passes the
 * sound switches and volumes on to the shared music object, which keeps its own copy.
 */
#include "game/settings/GamePreferenceBase.h"

#include "game/settings/GamePreferenceBaseObjc.h"
#include "game/settings/SettingsAPI.h"

bool GamePreferenceBase::init()
{
    // Always reports success: load falls back to a default for each missing key, so nothing here
    // can fail.
    load();
    return true;
}

void GamePreferenceBase::load()
{
    useAcceler = getBoolSetting("useAcceler", false);
    playMusic = getBoolSetting("playMusic", true);
    playEffect = getBoolSetting("playEffect", true);
    haveSaveData = getBoolSetting("haveSaveData", false);
    startupCount = getIntegerSetting("startupCount", 0);
    rate = getBoolSetting("rate", true);
    colseLocalPush = getBoolSetting("colseLocalPush", false);
    currentMusicPlayType = getIntegerSetting("currentMusicPlayType", 0);
    effectVolume = getFloatSetting("EffectVolume", 1.0f);
    musicVolume = getFloatSetting("MusicVolume", 1.0f);
}

void GamePreferenceBase::save()
{
    // Writes the same ten keys that load reads, so a save followed by a load gives back every
    // field.
    setBoolSetting("useAcceler", useAcceler);
    setBoolSetting("playMusic", playMusic);
    setBoolSetting("playEffect", playEffect);
    setIntegerSetting("startupCount", startupCount);
    setBoolSetting("rate", rate);
    setBoolSetting("colseLocalPush", colseLocalPush);
    setBoolSetting("haveSaveData", haveSaveData);
    setIntegerSetting("currentMusicPlayType", currentMusicPlayType);
    setFloatSetting("EffectVolume", effectVolume);
    setFloatSetting("MusicVolume", musicVolume);
}

void GamePreferenceBase::setPlayMusic(bool play)
{
    playMusic = play;
    // The music object only records the switch, but its resumePlayMusic refuses to play while the
    // switch is off; the switch reaches the store only when that object runs updateSoftPref.
    GamePreferenceBaseObjc::sharedPreference()->setPlayMusic(play);
}

void GamePreferenceBase::setPlayEffect(bool play)
{
    playEffect = play;
    GamePreferenceBaseObjc::sharedPreference()->setPlayEffect(play);
}

void GamePreferenceBase::setEffectVolume(float volume)
{
    effectVolume = volume;
    GamePreferenceBaseObjc::sharedPreference()->setEffectVolume(volume);
    setFloatSetting("EffectVolume", volume);
    synchronizeSettings();
}

void GamePreferenceBase::setMusicVolume(float volume)
{
    musicVolume = volume;
    GamePreferenceBaseObjc::sharedPreference()->setMusicVolume(volume);
    setFloatSetting("MusicVolume", volume);
    synchronizeSettings();
}

void GamePreferenceBase::setMusicEnable(bool enable, bool save)
{
    // With save true the music object writes and flushes all its soft preferences, not only the
    // music switch.
    GamePreferenceBaseObjc::sharedPreference()->setMuiscEnable(enable, save);
}

void GamePreferenceBase::changeToPlayUseriPodMusicPlayer()
{
    // Stores type 2 through the music object; this object's currentMusicPlayType field is not
    // changed.
    GamePreferenceBaseObjc::sharedPreference()->changeToPlayUseriPodMusicPlayer();
}
