/*
 * Controls one engine source held by a single caller. The constructor retains the engine and locks
 * the source index so the engine's plays skip it, and the destructor undoes both. Mute is kept
 * here rather than in OpenAL: the source's gain is set to 0 and the real gain waits in
 * m_preMuteGain, which gain() and setGain() use while muted. Each transport call clears the OpenAL
 * error first, so succeeded() judges only that call.
 */
#include "audio/platform/CDSoundSource.h"

#include "audio/platform/CDSoundEngine.h"

#include <AL/alc.h>

namespace engine2d::audio {

CDSoundSource::CDSoundSource(CDSoundEngine* engine, int sourceIndex)
    : m_sourceId(engine->_sourceName(sourceIndex))
    , m_sourceIndex(sourceIndex)
    , m_engine(engine)
{
    // A fader may hold this source after the engine's owner let go of it.
    m_engine->retain();
    m_engine->_lockSource(sourceIndex, true);
    // The engine's current gain becomes the kept gain, so unmuting before any setGain restores it.
    alGetSourcef(m_sourceId, AL_GAIN, &m_preMuteGain);
    // Drops any error from the read so a later call does not report it.
    alGetError();
}

CDSoundSource::~CDSoundSource()
{
    // Unlocks before releasing, because the release may free the engine.
    m_engine->_lockSource(m_sourceIndex, false);
    m_engine->release();
}

bool CDSoundSource::succeeded()
{
    // alGetError also clears the error, so m_lastError is the only record left for lastError().
    m_lastError = alGetError();
    return m_lastError == AL_NO_ERROR;
}

void CDSoundSource::setPitch(float pitch) { alSourcef(m_sourceId, AL_PITCH, pitch); }

float CDSoundSource::pitch() const
{
    ALfloat value = 1.0f;
    alGetSourcef(m_sourceId, AL_PITCH, &value);
    return value;
}

void CDSoundSource::setGain(float gain)
{
    // The source stays at 0 while muted; setMute(false) applies this gain later.
    if (m_mute) {
        m_preMuteGain = gain;
    } else {
        alSourcef(m_sourceId, AL_GAIN, gain);
    }
}

float CDSoundSource::gain() const
{
    if (m_mute) {
        return m_preMuteGain;
    }
    ALfloat value = 1.0f;
    alGetSourcef(m_sourceId, AL_GAIN, &value);
    return value;
}

void CDSoundSource::setPan(float pan) { alSource3f(m_sourceId, AL_POSITION, pan, 0.0f, 0.0f); }

float CDSoundSource::pan() const
{
    ALfloat position[3] = { 0.0f, 0.0f, 0.0f };
    alGetSourcefv(m_sourceId, AL_POSITION, position);
    return position[0];
}

void CDSoundSource::setLooping(bool looping)
{
    alSourcei(m_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

bool CDSoundSource::looping() const
{
    ALint value = AL_FALSE;
    alGetSourcei(m_sourceId, AL_LOOPING, &value);
    return value == AL_TRUE;
}

bool CDSoundSource::isPlaying() const
{
    ALint state = AL_STOPPED;
    alGetSourcei(m_sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool CDSoundSource::play()
{
    if (!m_enabled) {
        return false;
    }
    alGetError();
    alSourcePlay(m_sourceId);
    if (succeeded()) {
        return true;
    }
    // A failed play is passed on to the engine as a bad-context report.
    m_engine->_reportBadContext();
    return false;
}

bool CDSoundSource::stop()
{
    alGetError();
    alSourceStop(m_sourceId);
    return succeeded();
}

bool CDSoundSource::pause()
{
    alGetError();
    alSourcePause(m_sourceId);
    return succeeded();
}

bool CDSoundSource::rewind()
{
    alGetError();
    alSourceRewind(m_sourceId);
    return succeeded();
}

bool CDSoundSource::setSoundId(int soundId)
{
    // m_soundId changes only when the engine attaches the buffer.
    if (!m_engine->_attachBuffer(m_sourceIndex, soundId)) {
        return false;
    }
    m_soundId = soundId;
    return true;
}

float CDSoundSource::durationInSeconds() const { return m_engine->bufferDurationInSeconds(m_soundId); }

void CDSoundSource::setMute(bool mute)
{
    if (mute == m_mute) {
        return;
    }
    if (mute) {
        // Read before m_mute is set, so gain() returns the live OpenAL gain.
        m_preMuteGain = gain();
        alSourcef(m_sourceId, AL_GAIN, 0.0f);
        m_mute = true;
    } else {
        m_mute = false;
        alSourcef(m_sourceId, AL_GAIN, m_preMuteGain);
    }
}

void CDSoundSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    // Enabling does not restart the source; play() only refuses while disabled.
    if (!enabled) {
        stop();
    }
}

} // namespace engine2d::audio
