// One OpenAL source of the sound engine held for a caller that wants to
// control a playing sound (gain, pan, pitch, looping, mute). The source stays
// locked to this object, so the engine's plays never take it, until the
// object is released.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <AL/al.h>

namespace engine2d::audio {

class CDSoundEngine;

class CDSoundSource : public CCObject {
public:
    // Locks the engine's source; the engine stays alive while this lives.
    CDSoundSource(CDSoundEngine* engine, int sourceIndex);
    ~CDSoundSource() override;

    ALuint sourceId() const { return m_sourceId; }
    int sourceIndex() const { return m_sourceIndex; }

    void setPitch(float pitch);
    float pitch() const;
    // While muted only the kept gain changes.
    void setGain(float gain);
    float gain() const;
    // The source's position (pan, 0, 0).
    void setPan(float pan);
    float pan() const;
    void setLooping(bool looping);
    bool looping() const;
    bool isPlaying() const;

    // Plays only when enabled.
    bool play();
    bool stop();
    bool pause();
    bool rewind();

    // Attaches another buffer.
    bool setSoundId(int soundId);
    int soundId() const { return m_soundId; }
    float durationInSeconds() const;

    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int lastError() const { return m_lastError; }

private:
    bool succeeded();

    ALuint m_sourceId;
    int m_sourceIndex;
    int m_soundId = -1;
    CDSoundEngine* m_engine; // retained
    bool m_enabled = true;
    bool m_mute = false;
    float m_preMuteGain = 1.0f;
    int m_lastError = AL_NO_ERROR;
};

} // namespace engine2d::audio
