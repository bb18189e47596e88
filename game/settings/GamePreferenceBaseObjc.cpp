/*
 * Drives the background music of the in-game panel from one shared object. The stage music and the
 * special track play through the platform audio engine, and the player's own music plays through a
 * UserMusicPlayer made on first need. The chosen kind (0, 1 or 2) is stored under
 * currentMusicPlayType. After a change, the panel actions push a state from currentMusicState to
 * the HUD so the panel redraws. A copy of the soft preferences is read at construction and written
 * back, with a flush, by updateSoftPref.
 */
#include "game/settings/GamePreferenceBaseObjc.h"

#include "audio/platform/CDAudioManager.h"
#include "audio/platform/PlatformAudioEngine.h"
#include "engine2d/platform/CCApplication.h"
#include "game/PlaySession.h"
#include "game/ports/HudPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "game/settings/UserMusicPlayer.h"

#include <mutex>

namespace {

// Guards only the creation and deletion of the shared instance, not the calls made on it.
std::mutex g_classLock;
GamePreferenceBaseObjc* g_sharedPreferenceObjc = nullptr;

// Compared with the shell's cached language to decide whether the special music is offered.
constexpr int kJapanese = 3;

} // namespace

GamePreferenceBaseObjc* GamePreferenceBaseObjc::sharedPreference()
{
    std::lock_guard<std::mutex> guard(g_classLock);
    if (!g_sharedPreferenceObjc) {
        g_sharedPreferenceObjc = new GamePreferenceBaseObjc();
    }
    return g_sharedPreferenceObjc;
}

void GamePreferenceBaseObjc::purgeSharedPreference()
{
    std::lock_guard<std::mutex> guard(g_classLock);
    // A pointer obtained before the purge must not be used afterwards; ask sharedPreference again
    // for a new instance.
    delete g_sharedPreferenceObjc;
    g_sharedPreferenceObjc = nullptr;
}

// Reads only the soft preferences, so the music type and the volumes keep their defaults until
// they are set.
GamePreferenceBaseObjc::GamePreferenceBaseObjc() { loadSoftPref(); }

GamePreferenceBaseObjc::~GamePreferenceBaseObjc() = default;

void GamePreferenceBaseObjc::loadSoftPref()
{
    m_bUseAcceler = getBoolSetting("useAcceler", false);
    m_bPlayMusic = getBoolSetting("playMusic", true);
    m_bPlayEffect = getBoolSetting("playEffect", true);
    m_haveSaveData = getBoolSetting("haveSaveData", false);
    m_startupCount = getIntegerSetting("startupCount", 0);
    m_bRate = getBoolSetting("rate", true);
    m_closeLocalPush = getBoolSetting("colseLocalPush", false);
}

void GamePreferenceBaseObjc::updateSoftPref()
{
    setBoolSetting("useAcceler", m_bUseAcceler);
    setBoolSetting("playMusic", m_bPlayMusic);
    setBoolSetting("playEffect", m_bPlayEffect);
    setIntegerSetting("startupCount", m_startupCount);
    setBoolSetting("rate", m_bRate);
    setBoolSetting("colseLocalPush", m_closeLocalPush);
    // Unlike saveMusicType, this also calls synchronizeSettings at once.
    synchronizeSettings();
}

void GamePreferenceBaseObjc::playBackgroundMusicFile(const std::string& file, bool loop)
{
    // One background music at a time: the player's own stops when the game's
    // is chosen again, or nothing (the music switch included) would stop it.
    if (m_rootViewController) {
        m_rootViewController->pause();
    }
    engine2d::audio::PlatformAudioEngine* engine = engine2d::audio::PlatformAudioEngine::sharedEngine();
    engine->setMute(false);
    engine->audioManager()->setMode(engine2d::audio::kAMM_FxPlusMusic);
    engine->playBackgroundMusic(file, loop);
}

std::string GamePreferenceBaseObjc::defaultMusicFile()
{
    // The stage of the game scene being shown; none plays stage 1's music.
    PlaySession* shown = ShellPort::shared().shownPlaySession();
    switch (shown ? shown->getStage() : 0) {
    case 3:
        return "music_3.mp3";
    case 2:
        return "music_6.mp3";
    default:
        return "music_1.mp3";
    }
}

void GamePreferenceBaseObjc::playDefaultBackgroundMusic()
{
    playBackgroundMusicFile(defaultMusicFile(), true);
}

void GamePreferenceBaseObjc::playSpecialBackgroundMusic()
{
    // Checks the application's current language, while isTypeAvailable checks the shell's cached
    // language; where the two differ, type 1 plays the default music.
    if (engine2d::CCApplication::getCurrentLanguage() == engine2d::kLanguageJapanese) {
        playBackgroundMusicFile("music_01_jp.mp3", true);
    } else {
        playDefaultBackgroundMusic();
    }
}

void GamePreferenceBaseObjc::playUserCustomizeiPodMusic()
{
    currentRootViewController()->playMPMusic();
    // Sets the type itself, so the later store in playMusicTypeIfAvailable writes the same value
    // for type 2.
    m_currentMusicType = kUserMusic;
}

void GamePreferenceBaseObjc::playMusicType(int type)
{
    // Any value other than 1 or 2 plays the stage music, so an out-of-range stored type falls back
    // to it.
    if (type == kUserMusic) {
        playUserCustomizeiPodMusic();
    } else if (type == kSpecialMusic) {
        playSpecialBackgroundMusic();
    } else {
        playDefaultBackgroundMusic();
    }
}

void GamePreferenceBaseObjc::playMusicTypeIfAvailable(int type)
{
    // An unavailable type leaves both the music and the stored type unchanged.
    if (!isTypeAvailable(type)) {
        return;
    }
    playMusicType(type);
    m_currentMusicType = type;
    // Written without synchronizeSettings.
    saveMusicType();
}

void GamePreferenceBaseObjc::playOST()
{
    playMusicTypeIfAvailable(kDefaultMusic);
    refreshCurrentMusicState();
}

void GamePreferenceBaseObjc::playTM33()
{
    playMusicTypeIfAvailable(kSpecialMusic);
    refreshCurrentMusicState();
}

void GamePreferenceBaseObjc::pauseAll()
{
    engine2d::audio::PlatformAudioEngine::sharedEngine()->pauseBackgroundMusic();
    if (m_rootViewController) {
        m_rootViewController->pause();
    }
}

void GamePreferenceBaseObjc::pausePlayMusic()
{
    // Only the player for the current type is paused; the other source is not touched.
    if (m_currentMusicType == kUserMusic) {
        currentRootViewController()->pause();
    } else {
        engine2d::audio::PlatformAudioEngine::sharedEngine()->pauseBackgroundMusic();
    }
    m_playingBackgroundMusic = false;
    refreshCurrentMusicState();
}

void GamePreferenceBaseObjc::resumePlayMusic()
{
    // With the saved music switch off, nothing resumes and the panel is not refreshed.
    if (!m_bPlayMusic) {
        return;
    }
    if (m_currentMusicType == kUserMusic) {
        currentRootViewController()->play();
    } else {
        engine2d::audio::PlatformAudioEngine::sharedEngine()->resumeBackgroundMusic();
    }
    m_playingBackgroundMusic = true;
    refreshCurrentMusicState();
}

void GamePreferenceBaseObjc::setMuiscEnable(bool enable, bool needSave)
{
    // The pause or resume below overwrites this; when resume returns early because the saved
    // switch is off, the value stays as given.
    m_playingBackgroundMusic = enable;
    if (needSave) {
        // The saved switch must be set before resuming, because resumePlayMusic refuses to play
        // while it is off; enabling with needSave false while the switch is off plays nothing.
        m_bPlayMusic = enable;
    }
    if (enable) {
        resumePlayMusic();
    } else {
        pausePlayMusic();
    }
    if (needSave) {
        updateSoftPref();
    }
}

void GamePreferenceBaseObjc::changeToPlayUseriPodMusicPlayer()
{
    // Stops both the engine music and the user player before the user player starts again.
    pauseAll();
    currentRootViewController()->play();
    setCurrentMusicType(kUserMusic, true);
    refreshCurrentMusicState();
}

void GamePreferenceBaseObjc::playNextMusic()
{
    // Next always steps on, also while the music plays (it used to only
    // resume then, leaving the button without effect).
    UserMusicPlayer* player = currentRootViewController();
    // On the player's own music, Next skips to the next item when the player is already playing,
    // and otherwise calls playMPMusic.
    if (m_currentMusicType == kUserMusic) {
        player->play();
        if (player->playbackState() == UserMusicPlayer::kPlaying) {
            player->skipToNextItem();
        } else {
            player->playMPMusic();
        }
    } else {
        // Leaving the user player: it is paused before the next available type starts, so two
        // sources do not play at once.
        if (player->playbackState() == UserMusicPlayer::kPlaying) {
            player->pause();
        }
        m_currentMusicType = nextAvailabelType();
        playMusicType(m_currentMusicType);
    }
    refreshCurrentMusicState();
    setCurrentMusicType(m_currentMusicType, true);
}

int GamePreferenceBaseObjc::nextType(int type)
{
    // Cycles 0 to 1 to 2 and back to 0; any other value maps to 0.
    if (type == kDefaultMusic) {
        return kSpecialMusic;
    }
    if (type == kSpecialMusic) {
        return kUserMusic;
    }
    return kDefaultMusic;
}

bool GamePreferenceBaseObjc::isTypeAvailable(int type)
{
    if (type == kSpecialMusic) {
        return shouldPlaySpecialBackgroundMusic();
    }
    if (type == kUserMusic) {
        return shouldPlayUserCustomizeiPodMusic();
    }
    // Stage music is always available, which is what ends the loop in nextAvailabelType.
    return true;
}

bool GamePreferenceBaseObjc::shouldPlaySpecialBackgroundMusic()
{
    return ShellPort::shared().cachedLanguage() == kJapanese;
}

bool GamePreferenceBaseObjc::shouldPlayUserCustomizeiPodMusic()
{
    // Asking creates the user player if it does not exist yet.
    return !currentRootViewController()->userMediaItemCollection().empty();
}

int GamePreferenceBaseObjc::nextAvailabelType()
{
    // Changes the member on every step. From type 0, with neither special nor user music
    // available, the loop visits 1 and 2 and stops at 0.
    do {
        m_currentMusicType = nextType(m_currentMusicType);
    } while (!isTypeAvailable(m_currentMusicType));
    return m_currentMusicType;
}

int GamePreferenceBaseObjc::currentMusicState() const
{
    int column
        = m_currentMusicType == kSpecialMusic || m_currentMusicType == kUserMusic ? m_currentMusicType : 0;
    // Type 0 gives states 1 (playing) or 2 (stopped), type 1 gives 3 or 4, and type 2 gives 5 or
    // 6; for example, user music paused is 2*2+2 = 6.
    return column * 2 + (m_playingBackgroundMusic ? 1 : 2);
}

void GamePreferenceBaseObjc::refreshCurrentMusicState() { refreshPanelState(currentMusicState()); }

void GamePreferenceBaseObjc::refreshPanelState(int state)
{
    HudPort::shared().refreshMusicPanel(state);
}

void GamePreferenceBaseObjc::setCurrentMusicType(int type, bool needRefreshState)
{
    m_currentMusicType = type;
    saveMusicType();
    if (needRefreshState) {
        refreshCurrentMusicState();
    }
}

void GamePreferenceBaseObjc::saveMusicType()
{
    setIntegerSetting("currentMusicPlayType", m_currentMusicType);
}

UserMusicPlayer* GamePreferenceBaseObjc::currentRootViewController()
{
    // Made on first need and owned here; pauseAll and playBackgroundMusicFile test the member
    // directly, so they never create it.
    if (!m_rootViewController) {
        m_rootViewController = std::make_unique<UserMusicPlayer>();
    }
    return m_rootViewController.get();
}
