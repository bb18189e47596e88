/*
 * Coordinates the game's audio. It picks the session category from the configured mode, owns the
 * sound engine for effects and two long-audio channels (the left one plays background music), and
 * reacts when the app goes inactive or sound is interrupted. The shared instance, the mode it will
 * be built with and the lifecycle state live in file-level globals behind one mutex, so configure
 * takes effect only before the first sharedManager call. An interruption deactivates the session
 * and drops the OpenAL context. Resumption restores the context and, if reactivation fails,
 * retries it on the director's scheduler until it succeeds or the retries run out.
 */
#include "audio/platform/CDAudioManager.h"

#include "audio/platform/CDSoundEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <mutex>

namespace engine2d::audio {

namespace {

    std::mutex g_managerLock;
    CDAudioManager* g_sharedManager = nullptr;
    int g_configuredMode = kAMM_FxPlusMusicIfNoOtherAudio;
    int g_state = kAMStateUninitialised;

    CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

} // namespace

CDAudioManager* CDAudioManager::sharedManager()
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    if (!g_sharedManager) {
        g_sharedManager = new CDAudioManager(g_configuredMode);
        g_state = kAMStateInitialised;
    }
    return g_sharedManager;
}

void CDAudioManager::configure(int mode)
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    g_configuredMode = mode;
}

int CDAudioManager::sharedManagerState()
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    return g_state;
}

// The globals are cleared under the lock, but the manager is released outside it, so its teardown
// does not run with the lock held.
void CDAudioManager::end()
{
    CDAudioManager* manager;
    {
        std::lock_guard<std::mutex> guard(g_managerLock);
        manager = g_sharedManager;
        g_sharedManager = nullptr;
        g_state = kAMStateUninitialised;
    }
    if (manager) {
        // The scheduler holds the manager while it retries.
        manager->stopActivationRetries();
        manager->release();
    }
}

CDAudioManager::CDAudioManager(int mode)
{
    // The manager registers as session delegate first so interruption notices reach it. setMode
    // then sets the category before the sound engine is created.
    AudioSession::sharedInstance().setDelegate(this);
    setMode(mode);
    m_soundEngine = new CDSoundEngine();
    m_soundEngine->setBadContextHandler([this] { badAlContextHandler(); });
    for (CDLongAudioSource*& channel : m_audioSourceChannels) {
        channel = new CDLongAudioSource(m_soundEngine->openALContext());
    }
    // Only the left channel is marked as background music and reports completion to this manager.
    m_audioSourceChannels[kASC_Left]->setBackgroundMusic(true);
    m_backgroundMusic = m_audioSourceChannels[kASC_Left];
    m_backgroundMusic->setDelegate(this);
}

CDAudioManager::~CDAudioManager()
{
    // Cleared only if still this manager, so a delegate installed later is left alone.
    if (AudioSession::sharedInstance().delegate() == this) {
        AudioSession::sharedInstance().setDelegate(nullptr);
    }
    // The channels stream through the engine's context: they go first.
    for (CDLongAudioSource* channel : m_audioSourceChannels) {
        channel->release();
    }
    // The handler captures this, so it is removed before the engine is released.
    m_soundEngine->setBadContextHandler(nullptr);
    m_soundEngine->release();
}

void CDAudioManager::setMode(int mode)
{
    m_mode = mode;
    switch (mode) {
    case kAMM_FxOnly:
        m_audioSessionCategory = AudioSession::kCategoryAmbient;
        m_willPlayBackgroundMusic = false;
        break;
    case kAMM_FxPlusMusic:
        m_audioSessionCategory = AudioSession::kCategorySoloAmbient;
        m_willPlayBackgroundMusic = true;
        break;
    case kAMM_MediaPlayback:
        m_audioSessionCategory = AudioSession::kCategoryPlayback;
        m_willPlayBackgroundMusic = true;
        break;
    case kAMM_PlayAndRecord:
        m_audioSessionCategory = AudioSession::kCategoryPlayAndRecord;
        m_willPlayBackgroundMusic = true;
        break;
    // Also taken for any unknown mode. The other-audio check is made at this call, and
    // applicationDidBecomeActive calls setMode again to refresh it.
    default: // kAMM_FxPlusMusicIfNoOtherAudio
        if (isOtherAudioPlaying()) {
            m_audioSessionCategory = AudioSession::kCategoryAmbient;
            m_willPlayBackgroundMusic = false;
        } else {
            m_audioSessionCategory = AudioSession::kCategorySoloAmbient;
            m_willPlayBackgroundMusic = true;
        }
        break;
    }
    audioSessionSetCategory(m_audioSessionCategory);
}

bool CDAudioManager::audioSessionSetCategory(const std::string& category)
{
    return AudioSession::sharedInstance().setCategory(category);
}

bool CDAudioManager::audioSessionSetActive(bool active)
{
    if (!AudioSession::sharedInstance().setActive(active)) {
        return false;
    }
    m_audioSessionActive = active;
    return true;
}

bool CDAudioManager::isOtherAudioPlaying() const
{
    return AudioSession::sharedInstance().isOtherAudioPlaying();
}

bool CDAudioManager::isDeviceMuted() const { return AudioSession::sharedInstance().audioRoute().empty(); }

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel)
{
    return channel == kASC_Right ? m_audioSourceChannels[kASC_Right] : m_audioSourceChannels[kASC_Left];
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel)
{
    CDLongAudioSource* source = audioSourceForChannel(channel);
    source->load(filePath);
    return source;
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath)
{
    m_backgroundMusic->load(filePath);
}

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop)
{
    // The file is loaded even when music is not allowed or is muted. The loop flag becomes -1
    // loops for endless play or 0 for a single pass.
    m_backgroundMusic->load(filePath);
    if (m_willPlayBackgroundMusic && !m_mute) {
        m_backgroundMusic->setNumberOfLoops(loop ? -1 : 0);
        m_backgroundMusic->play();
    }
}

void CDAudioManager::stopBackgroundMusic() { m_backgroundMusic->stop(); }

void CDAudioManager::pauseBackgroundMusic() { m_backgroundMusic->pause(); }

void CDAudioManager::resumeBackgroundMusic()
{
    if (m_willPlayBackgroundMusic && !m_mute) {
        m_backgroundMusic->resume();
    }
}

void CDAudioManager::rewindBackgroundMusic() { m_backgroundMusic->rewind(); }

bool CDAudioManager::isBackgroundMusicPlaying() const { return m_backgroundMusic->isPlaying(); }

void CDAudioManager::setMute(bool mute)
{
    if (mute == m_mute) {
        return;
    }
    m_mute = mute;
    m_soundEngine->setMute(mute);
    for (CDLongAudioSource* channel : m_audioSourceChannels) {
        channel->setMute(mute);
    }
}

void CDAudioManager::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    m_soundEngine->setEnabled(enabled);
    for (CDLongAudioSource* channel : m_audioSourceChannels) {
        channel->setEnabled(enabled);
    }
}

void CDAudioManager::setBackgroundMusicCompletionListener(CCObject* listener, SEL_CallFunc selector)
{
    m_backgroundMusicCompletionListener = listener;
    m_backgroundMusicCompletionSelector = selector;
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource* /*source*/)
{
    if (m_backgroundMusicCompletionListener && m_backgroundMusicCompletionSelector) {
        (m_backgroundMusicCompletionListener->*m_backgroundMusicCompletionSelector)();
    }
}

void CDAudioManager::setResignBehavior(int behavior, bool autoHandle)
{
    // autoHandle can only switch observing on; passing false later leaves it on.
    if (autoHandle && !m_isObservingAppEvents) {
        m_isObservingAppEvents = true;
    }
    m_resignBehavior = behavior;
}

void CDAudioManager::applicationWillResignActive()
{
    if (!m_isObservingAppEvents) {
        return;
    }
    // While inactive, the category drops to Ambient. kAMRBStopPlay records which channels were
    // playing and where, then stops them all. kAMRBStop stops them without recording, and other
    // behaviours leave playback alone.
    m_resigned = true;
    audioSessionSetCategory(AudioSession::kCategoryAmbient);
    switch (m_resignBehavior) {
    case kAMRBStop:
        for (CDLongAudioSource* channel : m_audioSourceChannels) {
            channel->stop();
        }
        break;
    case kAMRBStopPlay:
        for (CDLongAudioSource* channel : m_audioSourceChannels) {
            if (channel->isPlaying()) {
                channel->setSystemPaused(true);
                channel->setSystemPauseLocation(channel->currentTime());
            } else {
                channel->setSystemPaused(false);
            }
            channel->stop();
        }
        break;
    default:
        break;
    }
}

void CDAudioManager::applicationDidBecomeActive()
{
    // Runs only after an observed resign, so an activation with no resign before it does nothing.
    if (!m_isObservingAppEvents || !m_resigned) {
        return;
    }
    m_resigned = false;
    // Re-running setMode restores the mode's category and re-checks other audio, which decides
    // m_willPlayBackgroundMusic before any channel is resumed.
    setMode(m_mode);
    if (m_resignBehavior == kAMRBStopPlay && m_willPlayBackgroundMusic) {
        for (CDLongAudioSource* channel : m_audioSourceChannels) {
            if (channel->systemPaused()) {
                channel->resume();
                channel->setSystemPaused(false);
            }
        }
    }
}

void CDAudioManager::applicationWillTerminate()
{
    if (m_isObservingAppEvents) {
        stopBackgroundMusic();
    }
}

void CDAudioManager::beginInterruption()
{
    // The platform pauses its file players while the sound is taken away.
    for (int i = 0; i < 2; ++i) {
        // Only channels that were playing are marked, so endInterruption resumes exactly those.
        m_pausedByInterruption[i] = m_audioSourceChannels[i]->isPlaying();
        if (m_pausedByInterruption[i]) {
            m_audioSourceChannels[i]->pause();
        }
    }
    audioSessionInterrupted();
}

void CDAudioManager::endInterruption()
{
    // The session and the OpenAL context come back before the players are told to continue. The
    // music channel is told not to resume when the mode forbids music.
    audioSessionResumed();
    for (int i = 0; i < 2; ++i) {
        if (!m_pausedByInterruption[i]) {
            continue;
        }
        m_pausedByInterruption[i] = false;
        CDLongAudioSource* channel = m_audioSourceChannels[i];
        channel->audioPlayerEndInterruption(!channel->backgroundMusic() || m_willPlayBackgroundMusic);
    }
}

void CDAudioManager::endInterruptionWithFlags(int flags)
{
    // Flag 1 means playback may resume. Any other flag forgets the paused marks so a later
    // endInterruption resumes nothing, and the manager stays marked interrupted.
    if (flags == 1) {
        endInterruption();
        return;
    }
    for (bool& paused : m_pausedByInterruption) {
        paused = false;
    }
}

void CDAudioManager::badAlContextHandler()
{
    // If the engine reports a bad context during an interruption and no context is current, the
    // resume path is taken from here.
    if (m_interrupted && !alcGetCurrentContext()) {
        audioSessionResumed();
    }
}

void CDAudioManager::audioSessionInterrupted()
{
    if (m_interrupted) {
        return;
    }
    m_interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        alcMakeContextCurrent(nullptr);
        // alGetError clears the error flag left by switching contexts, so later checks do not see
        // it.
        alGetError();
    }
}

void CDAudioManager::audioSessionResumed()
{
    if (!m_interrupted) {
        return;
    }
    m_interrupted = false;
    // A failed reactivation starts up to kActivationRetries scheduled attempts, spaced
    // kActivationRetryInterval apart.
    if (!audioSessionSetActive(true)) {
        m_activationRetriesLeft = kActivationRetries;
        m_retryingActivation = true;
        scheduler()->scheduleSelector(
            schedule_selector(CDAudioManager::retryActivation), this, kActivationRetryInterval, false);
    }
    // The effects need their context back whether or not the session is.
    if (!alcGetCurrentContext() && m_soundEngine->openALContext()) {
        alcMakeContextCurrent(m_soundEngine->openALContext());
        alGetError();
    }
}

void CDAudioManager::retryActivation(float /*dt*/)
{
    // The counter drops before each attempt, so with kActivationRetries at N there are at most N
    // attempts. For example, with 3, the third failure brings the counter to 0 and stops the
    // schedule.
    --m_activationRetriesLeft;
    if (audioSessionSetActive(true) || m_activationRetriesLeft <= 0) {
        stopActivationRetries();
    }
}

void CDAudioManager::stopActivationRetries()
{
    // The counter is zeroed even when nothing is scheduled, and the scheduler is asked to
    // unschedule only while a retry is running.
    m_activationRetriesLeft = 0;
    if (!m_retryingActivation) {
        return;
    }
    m_retryingActivation = false;
    scheduler()->unscheduleSelector(schedule_selector(CDAudioManager::retryActivation), this);
}

} // namespace engine2d::audio
