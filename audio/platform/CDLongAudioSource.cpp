/*
 * Owns one LongAudioPlayer for the loaded file and keeps the channel's volume, mute, enabled flag
 * and loop count apart from it, so that every newly opened player gets them applied again. The
 * player's finish callback and each file change reach the delegate. Without a player, most calls
 * do nothing.
 */
#include "audio/platform/CDLongAudioSource.h"

#include "audio/platform/CDUtilities.h"
#include "audio/platform/LongAudioPlayer.h"

namespace engine2d::audio {

CDLongAudioSource::CDLongAudioSource(ALCcontext* context)
    : m_context(context)
{
}

CDLongAudioSource::~CDLongAudioSource() = default;

void CDLongAudioSource::load(const std::string& filePath)
{
    // Loading the file that is already loaded keeps the open player and only pauses it at time 0,
    // so the file is not opened again.
    if (m_state == kLASStateLoaded && filePath == m_audioSourceFilePath) {
        if (m_audioSourcePlayer) {
            m_audioSourcePlayer->pause();
            m_audioSourcePlayer->setCurrentTime(0.0);
        }
        return;
    }
    m_audioSourcePlayer.reset();
    m_audioSourceFilePath = filePath;
    m_audioSourcePlayer = LongAudioPlayer::open(CDUtilities::fullPathFromRelativePath(filePath), m_context);
    if (m_audioSourcePlayer) {
        // When the player finishes, the event goes through playerDidFinish to the delegate.
        m_audioSourcePlayer->setFinishedHandler([this] { playerDidFinish(); });
        if (m_delegate) {
            m_delegate->cdAudioSourceFileDidChange(this);
        }
        // A muted channel stays silent with its new file.
        m_audioSourcePlayer->setVolume(m_mute ? 0.0f : m_volume);
        // A loop count set before this load carries over to the new player.
        m_audioSourcePlayer->setNumberOfLoops(m_numberOfLoops);
    }
    // The state is set even when opening failed, so isPlaying and the other calls still check that
    // a player exists.
    m_state = kLASStateLoaded;
}

void CDLongAudioSource::play()
{
    if (!m_enabled) {
        return;
    }
    // Clearing m_systemPaused marks this playback as started again by the game.
    m_systemPaused = false;
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->play();
    }
}

void CDLongAudioSource::stop()
{
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->stop();
    }
}

void CDLongAudioSource::pause()
{
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->pause();
    }
}

void CDLongAudioSource::rewind()
{
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->setCurrentTime(0.0);
    }
}

void CDLongAudioSource::resume()
{
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->play();
    }
}

bool CDLongAudioSource::isPlaying() const
{
    return m_state == kLASStateLoaded && m_audioSourcePlayer && m_audioSourcePlayer->isPlaying();
}

double CDLongAudioSource::currentTime() const
{
    return m_audioSourcePlayer ? m_audioSourcePlayer->currentTime() : 0.0;
}

void CDLongAudioSource::setVolume(float volume)
{
    m_volume = volume;
    // While muted, only the stored volume changes; setMute(false) applies it later.
    if (m_state == kLASStateLoaded && !m_mute && m_audioSourcePlayer) {
        m_audioSourcePlayer->setVolume(volume);
    }
}

void CDLongAudioSource::setMute(bool mute)
{
    if (mute == m_mute) {
        return;
    }
    if (m_audioSourcePlayer) {
        // Muting sets the player's volume to 0 instead of pausing it, so playback goes on silently
        // and keeps its position.
        m_audioSourcePlayer->setVolume(mute ? 0.0f : m_volume);
    }
    m_mute = mute;
}

void CDLongAudioSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    // Disabling pauses and rewinds, so playing after enabling again starts from the beginning.
    if (!enabled) {
        pause();
        rewind();
    }
}

void CDLongAudioSource::setNumberOfLoops(int loops)
{
    if (m_audioSourcePlayer) {
        m_audioSourcePlayer->setNumberOfLoops(loops);
    }
    // The stored count is kept for the players that later loads open.
    m_numberOfLoops = loops;
}

void CDLongAudioSource::audioPlayerEndInterruption(bool mayPlay)
{
    // With mayPlay false the channel stays paused.
    if (mayPlay) {
        resume();
    }
}

void CDLongAudioSource::playerDidFinish()
{
    if (m_delegate) {
        m_delegate->cdAudioSourceDidFinishPlaying(this);
    }
}

} // namespace engine2d::audio
