// The sound-effect engine: one OpenAL device and context, up to 32 sources
// divided into source groups, and a growable table of sound buffers. A play
// takes the next free source of a group; in an interruptible group a busy
// source is taken over (its sound is cut off).
//
// Without a sound device the engine is not functioning: plays answer
// kNothingPlayed and loads are refused, and the game runs muted (said once on
// standard error).
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine2d::audio {

// Answers of a play besides a source id.
constexpr uint32_t kNothingPlayed = 0xFEEDBAB; // disabled, not working, no buffer, group blocked
constexpr uint32_t kNoFreeSource = 0xFEEDFAC; // no such group, no free source, or playing failed

constexpr int kMaxSources = 32;
constexpr int kInitialBufferTotal = 64;
constexpr int kBufferTotalIncrement = 16;

class CDSoundEngine : public CCObject {
public:
    enum BufferState { kBufferEmpty = 0, kBufferLoaded = 1, kBufferFailed = 2 };

    // A new engine (reference count 1) with OpenAL started, or not
    // functioning when there is no sound device.
    CDSoundEngine();
    ~CDSoundEngine() override;

    // The mixer output rate of engines created afterwards (44100 Hz unless set).
    static void setMixerSampleRate(int hertz);

    // Group sizes, in source order; groups replace any defined before.
    void defineSourceGroups(const std::vector<int>& sizes);
    void defineSourceGroups(const int* sizes, int total);

    // Decodes the file (resolved against the bundle) into the buffer.
    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, const void* data, int format, int size, int frequency);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId) const;
    float bufferDurationInSeconds(int soundId) const;
    int bufferSizeInBytes(int soundId) const;
    int bufferFrequencyInHertz(int soundId) const;
    int bufferTotal() const { return static_cast<int>(m_buffers.size()); }
    int bufferState(int soundId) const;

    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The OpenAL source name, kNothingPlayed or kNoFreeSource.
    uint32_t playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // A sound source locked to this engine's next free source of the group
    // (autoreleased), or null.
    class CDSoundSource* soundSourceForSound(int soundId, int sourceGroupId);

    void stopSound(uint32_t sourceId);
    void pauseSound(uint32_t sourceId);
    void resumeSound(uint32_t sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool nonInterruptible);
    // False blocks the group (and stops it); true lets it play again.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;

    ALCcontext* openALContext() const { return m_context; }
    int lastErrorCode() const { return m_lastErrorCode; }
    bool functioning() const { return m_functioning; }
    bool getGainWorks() const { return m_getGainWorks; }
    int sourceTotal() const { return m_sourceTotal; }
    int sourceGroupTotal() const { return static_cast<int>(m_sourceGroups.size()); }

    // Called when a play fails with no OpenAL context current (the audio
    // manager recovers from an interruption it missed).
    void setBadContextHandler(std::function<void()> handler) { m_badContextHandler = std::move(handler); }

    // For sound sources.
    bool _attachBuffer(int sourceIndex, int soundId);
    void _lockSource(int sourceIndex, bool lock);
    ALuint _sourceName(int sourceIndex) const { return m_sources[sourceIndex].sourceId; }
    void _reportBadContext();

private:
    struct SourceInfo {
        bool usable = false;
        ALuint sourceId = 0;
        ALuint attachedBufferId = 0;
    };
    struct BufferInfo {
        ALuint bufferId = 0;
        int bufferState = kBufferEmpty;
        int reserved = 0;
        int format = 0;
        int sizeInBytes = 0;
        int frequencyInHertz = 0;
    };
    struct SourceGroup {
        int searchStart = 0;
        int searchPos = 0;
        bool blocked = false;
        bool nonInterruptible = false;
        // Source index x 2, plus 1 while a sound source holds it.
        std::vector<int> sourceStatuses;
    };

    bool initOpenAL();
    bool growBuffers(int soundId);
    // Source index, or kNoFreeSource.
    uint32_t getSourceIndexForSourceGroup(int sourceGroupId);
    bool sourceIsPlaying(ALuint sourceId) const;
    void freeSourceGroups();
    ALenum checkError();

    std::vector<SourceInfo> m_sources;
    bool m_getGainWorks = false;
    int m_sourceTotal = 0;
    std::vector<BufferInfo> m_buffers;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    int m_lastErrorCode = 0;
    std::vector<SourceGroup> m_sourceGroups;
    bool m_functioning = false;
    float m_preMuteGain = 1.0f;
    bool m_mute = false;
    bool m_enabled = true;
    std::function<void()> m_badContextHandler;
};

} // namespace engine2d::audio
