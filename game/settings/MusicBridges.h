// The music bridges: free functions through which the screens reach the
// background-music choice (GamePreferenceBaseObjc's shared instance).
#pragma once

void playOSTMusic();
void playTM33Music();
void refreshCurrentMusicState();
void setMusicEnableNeedSave(bool enable, bool save);
void playNextMusic();
// Shows the shell's picker of the player's songs; without one, takes the
// whole music folder as the collection (false when it holds no sound files).
bool selectUserMusicFiles();
void changeToUseriPodMusic();
void setPreferencePlayMusic(bool play);
void setPreferencePlayEffect(bool play);
void setPreferenceEffectVolume(float volume);
void setPreferenceMusicVolume(float volume);
