// The player of the player's own music: the sound files of the user's music
// folder, played one after another on the audio manager's second long-sound
// channel while the game's background music is paused.
//
// The music folder is XDG_MUSIC_DIR (from the environment, else from
// user-dirs.dirs in $XDG_CONFIG_HOME or ~/.config), else ~/Music. Picking
// takes every sound file under it (judged by content), in path order.
#pragma once

#include "audio/platform/CDLongAudioSource.h"

#include <string>
#include <vector>

class UserMusicPlayer : public engine2d::audio::CDLongAudioSourceDelegate {
public:
    enum PlaybackState { kStopped = 0, kPlaying = 1, kPaused = 2 };
    // The platform's repeat modes; the default (the user's choice there)
    // repeats all here.
    enum RepeatMode { kRepeatDefault = 0, kRepeatNone = 1, kRepeatOne = 2, kRepeatAll = 3 };

    UserMusicPlayer() = default;
    ~UserMusicPlayer() override;
    UserMusicPlayer(const UserMusicPlayer&) = delete;
    UserMusicPlayer& operator=(const UserMusicPlayer&) = delete;

    static std::string musicFolder();
    // The sound files of the music folder, sorted; empty without a folder.
    static std::vector<std::string> listMusicFiles();

    // Takes the music folder's files as the collection; false when it has
    // none (the collection is then empty).
    bool UserSelectMusicFiles();
    // Takes the files as the collection, stopped at its first song.
    void setCollection(const std::vector<std::string>& files);
    // The picked collection; empty when nothing is picked.
    const std::vector<std::string>& userMediaItemCollection() const { return m_collection; }

    // Plays the collection (resuming when paused) with the game's music
    // paused; false, doing nothing, when nothing is picked.
    bool playMPMusic();

    // The music player itself.
    void play();
    void pause();
    // Stops: the next play starts the current song from its beginning.
    void stop();
    void skipToNextItem();
    int playbackState() const { return m_state; }
    // What follows a song's end: the same song, the next (after the last,
    // the first again), or the next with a stop after the last.
    void setRepeatMode(int mode) { m_repeatMode = mode; }
    int repeatMode() const { return m_repeatMode; }
    int currentItem() const { return m_current; }

    void cdAudioSourceDidFinishPlaying(engine2d::audio::CDLongAudioSource* source) override;

private:
    engine2d::audio::CDLongAudioSource* channel();
    void startItem();

    std::vector<std::string> m_collection;
    int m_current = 0;
    int m_state = kStopped;
    int m_repeatMode = kRepeatAll;
    bool m_loaded = false;
};
