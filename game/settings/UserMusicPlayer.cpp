#include "game/settings/UserMusicPlayer.h"

#include "audio/platform/AudioSession.h"
#include "audio/platform/CDAudioManager.h"
#include "audio/platform/SoundFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using engine2d::audio::AudioSession;
using engine2d::audio::CDAudioManager;
using engine2d::audio::CDLongAudioSource;

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_MUSIC_DIR="$HOME/Music" in user-dirs.dirs: a quoted path in which
// "$HOME" may start the text; a path that is neither absolute nor under
// $HOME does not count.
std::string musicFolderFromUserDirs(const std::string& home)
{
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) {
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_MUSIC_DIR=";
    while (std::getline(file, line)) {
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.compare(0, 5, "$HOME") == 0) {
            value = home + value.substr(5);
        }
        return !value.empty() && value[0] == '/' ? value : "";
    }
    return "";
}

} // namespace

UserMusicPlayer::~UserMusicPlayer()
{
    if (CDAudioManager::sharedManagerState() != engine2d::audio::kAMStateInitialised) {
        return;
    }
    CDLongAudioSource* source = channel();
    if (source->delegate() == this) {
        source->setDelegate(nullptr);
    }
}

std::string UserMusicPlayer::musicFolder()
{
    std::string folder = environment("XDG_MUSIC_DIR");
    if (!folder.empty()) {
        return folder;
    }
    const std::string home = environment("HOME");
    folder = musicFolderFromUserDirs(home);
    if (!folder.empty()) {
        return folder;
    }
    return home.empty() ? "" : home + "/Music";
}

std::vector<std::string> UserMusicPlayer::listMusicFiles()
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const std::string folder = musicFolder();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        return files;
    }
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && engine2d::audio::isSoundFile(it->path().string())) {
            files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool UserMusicPlayer::UserSelectMusicFiles()
{
    pause();
    m_collection = listMusicFiles();
    m_current = 0;
    m_loaded = false;
    m_state = kStopped;
    return !m_collection.empty();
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
    if (!m_loaded) {
        startItem();
    }
    channel()->setDelegate(this);
    channel()->resume();
    m_state = kPlaying;
    AudioSession::sharedInstance().setOtherAudioPlaying(true);
}

void UserMusicPlayer::pause()
{
    if (m_state != kPlaying) {
        return;
    }
    channel()->pause();
    m_state = kPaused;
    AudioSession::sharedInstance().setOtherAudioPlaying(false);
}

void UserMusicPlayer::skipToNextItem()
{
    if (m_collection.empty()) {
        return;
    }
    m_current = (m_current + 1) % static_cast<int>(m_collection.size());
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
    source->setNumberOfLoops(0);
    m_loaded = true;
}

void UserMusicPlayer::cdAudioSourceDidFinishPlaying(CDLongAudioSource* /*source*/)
{
    if (m_state == kPlaying) {
        skipToNextItem();
    }
}
