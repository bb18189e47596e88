/*
 * Forwards each bridge call to the shared GamePreferenceBaseObjc instance, which music() fetches
 * afresh on every call, so the bridges keep no state of their own.
 */
#include "game/settings/MusicBridges.h"

#include "game/ports/ShellPort.h"
#include "game/settings/GamePreferenceBaseObjc.h"
#include "game/settings/UserMusicPlayer.h"

namespace {

GamePreferenceBaseObjc* music() { return GamePreferenceBaseObjc::sharedPreference(); }

} // namespace

void playOSTMusic() { music()->playOST(); }

void playTM33Music() { music()->playTM33(); }

void refreshCurrentMusicState() { music()->refreshCurrentMusicState(); }

void setMusicEnableNeedSave(bool enable, bool save) { music()->setMuiscEnable(enable, save); }

void playNextMusic() { music()->playNextMusic(); }

bool selectUserMusicFiles()
{
    // The shell's picker is tried first; only when it returns false does the root view
    // controller's own selection run, and its result becomes the answer.
    return ShellPort::shared().showMusicPicker() || music()->currentRootViewController()->UserSelectMusicFiles();
}

void changeToUseriPodMusic() { music()->changeToPlayUseriPodMusicPlayer(); }

void setPreferencePlayMusic(bool play) { music()->setPlayMusic(play); }

void setPreferencePlayEffect(bool play) { music()->setPlayEffect(play); }

void setPreferenceEffectVolume(float volume) { music()->setEffectVolume(volume); }

void setPreferenceMusicVolume(float volume) { music()->setMusicVolume(volume); }
