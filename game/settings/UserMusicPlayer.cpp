/*
 * Plays a list of sound files on the audio manager's right long-audio channel, registering itself
 * as the channel's delegate so that a song's end moves it on. UserSelectMusicFiles lists the music
 * folder and hands the result to setCollection, which stops playback and rewinds to the first
 * song. playMPMusic puts the manager into its effects-only mode, pauses the game's music and calls
 * play. m_loaded records whether the channel holds the current song: play loads it only when it is
 * not loaded, and stop clears it so the next play starts over. m_state gates pause and the finish
 * callback, which picks the next song by m_repeatMode.
 */
#include "game/settings/UserMusicPlayer.h"

#include "audio/platform/AudioSession.h"
#include "audio/platform/CDAudioManager.h"
#include "audio/platform/SoundFile.h"
#include "engine2d/platform/AppFolders.h"

#include <algorithm>
#include <filesystem>

using engine2d::audio::AudioSession;
using engine2d::audio::CDAudioManager;
using engine2d::audio::CDLongAudioSource;

UserMusicPlayer::~UserMusicPlayer()
{
    // When the manager is not initialised, the destructor leaves the channel alone instead of
    // going through sharedManager.
    if (CDAudioManager::sharedManagerState() != engine2d::audio::kAMStateInitialised) {
        return;
    }
    CDLongAudioSource* source = channel();
    // Clears the delegate only if it is still this player, so a delegate that something else set
    // since is kept.
    if (source->delegate() == this) {
        source->setDelegate(nullptr);
    }
}

std::string UserMusicPlayer::musicFolder() { return engine2d::AppFolders::userFolder("MUSIC", "Music"); }

std::vector<std::string> UserMusicPlayer::listMusicFiles()
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const std::string folder = musicFolder();
    std::error_code error;
    // The error_code overloads keep filesystem failures from throwing; an unreadable or missing
    // folder gives an empty list.
    if (folder.empty() || !fs::is_directory(folder, error)) {
        return files;
    }
    // The walk ends at its first error and keeps the files found up to that point; folders it has
    // no permission for are skipped.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        // An entry that cannot be judged (a dangling or looping link) is
        // skipped on its own error; the walk's error is kept for the walk.
        std::error_code entryError;
        if (it->is_regular_file(entryError) && engine2d::audio::isSoundFile(it->path().string())) {
            files.push_back(it->path().string());
        }
    }
    // Sorts by plain string comparison of the full paths, so files come in byte order of their
    // paths.
    std::sort(files.begin(), files.end());
    return files;
}

bool UserMusicPlayer::UserSelectMusicFiles()
{
    setCollection(listMusicFiles());
    return !m_collection.empty();
}

void UserMusicPlayer::setCollection(const std::vector<std::string>& files)
{
    // Stops first so the channel does not keep playing a song from the old list; with m_loaded
    // cleared, the next play loads index 0.
    stop();
    m_collection = files;
    m_current = 0;
}

CDLongAudioSource* UserMusicPlayer::channel()
{
    return CDAudioManager::sharedManager()->audioSourceForChannel(engine2d::audio::kASC_Right);
}

bool UserMusicPlayer::playMPMusic()
{
    if (m_collection.empty()) {
        return false;
    }
    CDAudioManager* manager = CDAudioManager::sharedManager();
    manager->setMode(engine2d::audio::kAMM_FxOnly);
    manager->pauseBackgroundMusic();
    play();
    return true;
}

void UserMusicPlayer::play()
{
    if (m_collection.empty()) {
        return;
    }
    // A paused player resumes the song already on the channel; only after a stop or a new
    // collection is the current song reloaded.
    if (!m_loaded) {
        startItem();
    }
    // The delegate is set again on each play, so the finish callback reaches this player even if
    // the delegate was changed meanwhile.
    channel()->setDelegate(this);
    channel()->resume();
    m_state = kPlaying;
    AudioSession::sharedInstance().setOtherAudioPlaying(true);
}

void UserMusicPlayer::pause()
{
    // Pausing does anything only from playing, which also makes stop safe on a paused or stopped
    // player.
    if (m_state != kPlaying) {
        return;
    }
    channel()->pause();
    m_state = kPaused;
    AudioSession::sharedInstance().setOtherAudioPlaying(false);
}

void UserMusicPlayer::stop()
{
    pause();
    m_loaded = false;
    m_state = kStopped;
}

void UserMusicPlayer::skipToNextItem()
{
    if (m_collection.empty()) {
        return;
    }
    // Wraps around; with 3 songs, index 2 goes to 0.
    m_current = (m_current + 1) % static_cast<int>(m_collection.size());
    // The next song is loaded even when paused or stopped, but it is resumed only while playing;
    // m_loaded stays true, so play then continues with this song.
    startItem();
    if (m_state == kPlaying) {
        channel()->resume();
    }
}

void UserMusicPlayer::startItem()
{
    CDLongAudioSource* source = channel();
    source->setDelegate(this);
    source->load(m_collection[m_current]);
    // No looping, so the source finishes once and calls cdAudioSourceDidFinishPlaying.
    source->setNumberOfLoops(0);
    m_loaded = true;
}

void UserMusicPlayer::cdAudioSourceDidFinishPlaying(CDLongAudioSource* /*source*/)
{
    // A song that ends after pause or stop moves nothing on.
    if (m_state != kPlaying) {
        return;
    }
    // kRepeatDefault and kRepeatAll both take the last branch, which wraps. Example: with
    // kRepeatNone, 3 songs and index 2, the player stops at index 0.
    if (m_repeatMode == kRepeatOne) {
        startItem();
        channel()->resume();
    } else if (m_repeatMode == kRepeatNone && m_current + 1 >= static_cast<int>(m_collection.size())) {
        // The last song is over: back at the first, stopped.
        stop();
        // Set after stop, which leaves the index alone; with m_loaded cleared, the next play loads
        // the first song.
        m_current = 0;
    } else {
        skipToNextItem();
    }
}
