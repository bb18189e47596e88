/*
 * Plays short effects through OpenAL. It opens the default device and a context, creates a fixed
 * pool of sources and a growing table of buffers, and hands sources out by group. A sound id
 * indexes m_buffers. Each group holds packed source statuses: the source index shifted left one
 * bit, with the low bit as the lock flag that _lockSource sets. playSound and soundSourceForSound
 * pick a source round-robin within a group, attach the buffer and start it. When no device or
 * context opens, m_functioning stays false and most calls do nothing or return a failure value, so
 * the game runs silent.
 */
#include "audio/platform/CDSoundEngine.h"

#include "audio/platform/CDSoundSource.h"
#include "audio/platform/CDUtilities.h"
#include "audio/platform/SoundFile.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/InputLimits.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine2d::audio {

namespace {

    // The rate asked of the mixer when a context is created; setMixerSampleRate affects only
    // engines created after the call.
    int g_mixerSampleRate = 44100;

    // The game runs on without sound; one line says so per process, however
    // often the engine is created again.
    void reportMuted(const char* why)
    {
        static bool reported = false;
        if (reported) {
            return;
        }
        reported = true;
        report("audio: %s; the game runs muted", why);
    }

    void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) { }

    // The sound libraries print their own errors on standard error, a dozen
    // lines when there is no sound device; reportMuted says it in one. OpenAL
    // reads its log level once, at its first use; the ALSA library (which
    // OpenAL loads itself) takes a handler for its messages. Only the first
    // engine of a process needs this, and a level the user set is kept.
    void quietenSoundLibraries()
    {
        static bool done = false;
        if (done) {
            return;
        }
        done = true;
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        // If the library is missing, nothing is changed. RTLD_NODELETE keeps the library mapped
        // after dlclose, so the handler set in it stays in effect when OpenAL uses it.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
        auto setHandler
            = alsa ? reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
        if (setHandler) {
            setHandler(ignoreAlsaMessage);
        }
        if (alsa) {
            dlclose(alsa);
        }
    }

} // namespace

void CDSoundEngine::setMixerSampleRate(int hertz) { g_mixerSampleRate = hertz; }

CDSoundEngine::CDSoundEngine()
    : m_buffers(kInitialBufferTotal)
{
    if (!initOpenAL()) {
        m_functioning = false;
        return;
    }
    m_functioning = true;
    // One default group takes every source that was created, so group 0 works before the caller
    // defines any groups.
    defineSourceGroups(&m_sourceTotal, 1);
    // Holds the current listener gain, so an unmute before any gain change restores it.
    m_preMuteGain = masterGain();
    // Some implementations ignore source gain: read one back.
    if (m_sourceTotal > 0) {
        ALuint source = m_sources[0].sourceId;
        alSourcef(source, AL_GAIN, 0.0f);
        alSourcef(source, AL_GAIN, 0.7f);
        ALfloat read = 0.0f;
        alGetSourcef(source, AL_GAIN, &read);
        // An implementation that honours source gain returns the same float. m_getGainWorks
        // records whether reading the gain back can be relied on; the gain is then set back to 1.
        m_getGainWorks = read == 0.7f;
        alSourcef(source, AL_GAIN, 1.0f);
    }
}

CDSoundEngine::~CDSoundEngine()
{
    if (m_context) {
        // Our names belong to our context, whatever is current now.
        ALCcontext* previous = alcGetCurrentContext();
        alcMakeContextCurrent(m_context);
        stopAllSounds();
        freeSourceGroups();
        for (int i = 0; i < m_sourceTotal; ++i) {
            // Each buffer is detached from its source first, because OpenAL does not delete a
            // buffer that a source still holds.
            alSourcei(m_sources[i].sourceId, AL_BUFFER, 0);
            alDeleteSources(1, &m_sources[i].sourceId);
        }
        for (BufferInfo& buffer : m_buffers) {
            if (alIsBuffer(buffer.bufferId)) {
                alDeleteBuffers(1, &buffer.bufferId);
            }
        }
        alGetError();
        // If this engine's context was current, no context is left current, since it is destroyed
        // next; otherwise the caller's context is restored.
        alcMakeContextCurrent(previous == m_context ? nullptr : previous);
        alcDestroyContext(m_context);
    }
    if (m_device) {
        alcCloseDevice(m_device);
    }
}

bool CDSoundEngine::initOpenAL()
{
    quietenSoundLibraries();
    m_device = alcOpenDevice(nullptr);
    if (!m_device) {
        reportMuted("no sound device could be opened");
        return false;
    }
    // The attribute list asks for the mixer rate and ends with 0.
    const ALCint attributes[] = { ALC_FREQUENCY, g_mixerSampleRate, 0 };
    m_context = alcCreateContext(m_device, attributes);
    // The context has to be current for the generation calls below. On failure both context and
    // device are freed and set to null.
    if (!m_context || !alcMakeContextCurrent(m_context)) {
        reportMuted("no OpenAL context could be created");
        if (m_context) {
            alcDestroyContext(m_context);
        }
        m_context = nullptr;
        alcCloseDevice(m_device);
        m_device = nullptr;
        return false;
    }
    const ALCchar* name = alcGetString(m_device, ALC_DEVICE_SPECIFIER);
    // A null output still counts as working. The engine functions but nothing is heard, and this
    // is reported once.
    if (name && std::strcmp(name, "No Output") == 0) {
        reportMuted("sound goes to OpenAL's null output");
    }

    // Clears any stale error, so each later alGetError belongs to the alGenBuffers call just
    // before it.
    alGetError();
    for (BufferInfo& buffer : m_buffers) {
        alGenBuffers(1, &buffer.bufferId);
        buffer.bufferState = alGetError() == AL_NO_ERROR ? kBufferEmpty : kBufferFailed;
    }
    m_sources.assign(kMaxSources, SourceInfo {});
    m_sourceTotal = 0;
    // Sources are created until the first failure, so m_sourceTotal may be below kMaxSources; only
    // the first m_sourceTotal entries are usable.
    for (int i = 0; i < kMaxSources; ++i) {
        alGenSources(1, &m_sources[i].sourceId);
        if (alGetError() != AL_NO_ERROR) {
            break;
        }
        alSourcei(m_sources[i].sourceId, AL_BUFFER, 0);
        m_sources[i].usable = true;
        ++m_sourceTotal;
    }
    return true;
}

ALenum CDSoundEngine::checkError()
{
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        // m_lastErrorCode keeps the latest failure; a later success does not clear it.
        m_lastErrorCode = error;
    }
    return error;
}

void CDSoundEngine::freeSourceGroups() { m_sourceGroups.clear(); }

void CDSoundEngine::defineSourceGroups(const std::vector<int>& sizes)
{
    defineSourceGroups(sizes.data(), static_cast<int>(sizes.size()));
}

void CDSoundEngine::defineSourceGroups(const int* sizes, int total)
{
    // Redefining groups stops every sound first, because the statuses, lock bits and search
    // positions are all rebuilt from nothing.
    if (!m_sourceGroups.empty()) {
        stopAllSounds();
        freeSourceGroups();
    }
    int next = 0;
    for (int group = 0; group < total; ++group) {
        SourceGroup record;
        int size = sizes[group] > 0 ? sizes[group] : 0;
        // Sources beyond those that exist cannot be handed out.
        for (int i = 0; i < size && next < m_sourceTotal; ++i) {
            // Sources are dealt out in order with no overlap. With 10 sources, sizes {4, 2, 8}
            // give group 0 sources 0–3, group 1 sources 4–5 and group 2 only sources 6–9. A status
            // of index × 2 means unlocked. A negative size gives an empty group.
            record.sourceStatuses.push_back((next++) * 2);
        }
        m_sourceGroups.push_back(std::move(record));
    }
}

bool CDSoundEngine::growBuffers(int soundId)
{
    size_t total = m_buffers.size();
    // The table grows in whole increments until the id fits. For example, a table of 16 with an
    // increment of 16 grows to 48 for id 40.
    while (static_cast<size_t>(soundId) >= total) {
        total += kBufferTotalIncrement;
    }
    size_t first = m_buffers.size();
    m_buffers.resize(total);
    for (size_t i = first; i < total; ++i) {
        alGenBuffers(1, &m_buffers[i].bufferId);
        // Each new slot gets its own OpenAL name; a slot whose generation failed is marked
        // kBufferFailed.
        m_buffers[i].bufferState = checkError() == AL_NO_ERROR ? kBufferEmpty : kBufferFailed;
    }
    return true;
}

// The bound on a decoded effect keeps its size in bytes within the int that
// OpenAL takes.
static_assert(InputLimits::kMaxEffectSamples * sizeof(int16_t) <= INT_MAX);

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath)
{
    DecodedSound sound;
    const std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    // When decoding fails, null data is passed on, so loadBufferFromData still grows the table and
    // marks the slot failed.
    bool decoded = m_functioning && soundId >= 0 && decodeSoundFile(path, sound);
    return loadBufferFromData(soundId, decoded ? sound.samples.data() : nullptr, sound.format,
        static_cast<int>(sound.samples.size() * sizeof(int16_t)), sound.frequency);
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* data, int format, int size, int frequency)
{
    if (!m_functioning || soundId < 0) {
        return false;
    }
    // Growing comes before the data check, so a failed load still reserves its slot, marked
    // kBufferFailed.
    if (soundId >= bufferTotal() && !growBuffers(soundId)) {
        return false;
    }
    BufferInfo& buffer = m_buffers[soundId];
    if (!data) {
        buffer.bufferState = kBufferFailed;
        return false;
    }
    // A loaded buffer goes through unloadBuffer first, which detaches it from its sources and
    // gives it a fresh name, before the new data goes in.
    if (buffer.bufferState == kBufferLoaded && !unloadBuffer(soundId)) {
        return false;
    }
    alGetError();
    alBufferData(buffer.bufferId, format, data, size, frequency);
    if (checkError() != AL_NO_ERROR) {
        buffer.bufferState = kBufferFailed;
        return false;
    }
    buffer.format = format;
    buffer.sizeInBytes = size;
    buffer.frequencyInHertz = frequency;
    buffer.bufferState = kBufferLoaded;
    return true;
}

bool CDSoundEngine::unloadBuffer(int soundId)
{
    if (soundId < 0 || soundId >= bufferTotal()) {
        return false;
    }
    BufferInfo& buffer = m_buffers[soundId];
    alGetError();
    for (int i = 0; i < m_sourceTotal; ++i) {
        // Every source holding this buffer is stopped and detached, since OpenAL refuses to delete
        // a buffer that is still attached.
        if (m_sources[i].attachedBufferId == buffer.bufferId) {
            alSourceStop(m_sources[i].sourceId);
            alSourcei(m_sources[i].sourceId, AL_BUFFER, 0);
            m_sources[i].attachedBufferId = 0;
        }
    }
    alDeleteBuffers(1, &buffer.bufferId);
    if (checkError() != AL_NO_ERROR) {
        buffer.bufferState = kBufferFailed;
        return false;
    }
    // Deleting and then generating again leaves the slot with a fresh, empty name, ready for the
    // next load.
    alGenBuffers(1, &buffer.bufferId);
    if (checkError() != AL_NO_ERROR) {
        buffer.bufferState = kBufferFailed;
        return false;
    }
    buffer.bufferState = kBufferEmpty;
    return true;
}

bool CDSoundEngine::validateBufferId(int soundId) const
{
    return soundId >= 0 && soundId < bufferTotal() && m_buffers[soundId].bufferState == kBufferLoaded;
}

int CDSoundEngine::bufferState(int soundId) const
{
    // An id out of range reads as failed rather than as an error.
    return soundId >= 0 && soundId < bufferTotal() ? m_buffers[soundId].bufferState : kBufferFailed;
}

float CDSoundEngine::bufferDurationInSeconds(int soundId) const
{
    if (!validateBufferId(soundId)) {
        return -1.0f;
    }
    const BufferInfo& buffer = m_buffers[soundId];
    float factor = 0.0f;
    switch (buffer.format) {
    case kFormatMono8:
        factor = 1.0f;
        break;
    case kFormatMono16:
    case kFormatStereo8:
        factor = 0.5f;
        break;
    case kFormatStereo16:
        factor = 0.25f;
        break;
    default:
        break;
    }
    // The factor is 1 / bytes per frame. For example, 88200 bytes of 16-bit mono at 22050 Hz give
    // 88200 / 22050 × 0.5 = 2 seconds. An unknown format gives 0.
    return static_cast<float>(buffer.sizeInBytes) / static_cast<float>(buffer.frequencyInHertz) * factor;
}

int CDSoundEngine::bufferSizeInBytes(int soundId) const
{
    return validateBufferId(soundId) ? m_buffers[soundId].sizeInBytes : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId) const
{
    return validateBufferId(soundId) ? m_buffers[soundId].frequencyInHertz : -1;
}

float CDSoundEngine::masterGain() const
{
    // While muted the listener gain is 0, so the saved pre-mute gain is returned instead.
    if (m_mute) {
        return m_preMuteGain;
    }
    ALfloat gain = 1.0f;
    if (m_functioning) {
        alGetListenerf(AL_GAIN, &gain);
    }
    return gain;
}

void CDSoundEngine::setMasterGain(float gain)
{
    // While muted, a new gain is only stored; unmute applies it.
    if (m_mute) {
        m_preMuteGain = gain;
        return;
    }
    if (m_functioning) {
        alListenerf(AL_GAIN, gain);
    }
}

void CDSoundEngine::setMute(bool mute)
{
    if (mute == m_mute) {
        return;
    }
    if (mute) {
        // The gain is read before m_mute is set, because once muted masterGain returns the old
        // stored value.
        m_preMuteGain = masterGain();
        m_mute = true;
        if (m_functioning) {
            alListenerf(AL_GAIN, 0.0f);
        }
    } else {
        // m_mute is cleared first, so that setMasterGain writes the listener gain instead of
        // storing it again.
        m_mute = false;
        setMasterGain(m_preMuteGain);
    }
}

void CDSoundEngine::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (!enabled) {
        // Disabling stops everything, and playSound refuses to play while the engine is disabled.
        stopAllSounds();
    }
}

bool CDSoundEngine::sourceIsPlaying(ALuint sourceId) const
{
    ALint state = AL_STOPPED;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

uint32_t CDSoundEngine::getSourceIndexForSourceGroup(int sourceGroupId)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
        return kNoFreeSource;
    }
    SourceGroup& group = m_sourceGroups[sourceGroupId];
    const int count = static_cast<int>(group.sourceStatuses.size());
    if (count == 0) {
        return kNoFreeSource;
    }
    // A search start beyond the group's size wraps back to 0.
    if (group.searchStart >= count) {
        group.searchStart = 0;
    }
    group.searchPos = group.searchStart;
    // The search starts one past the last source handed out and goes once around the group. In a
    // group of 3 where position 1 was taken last, the next search checks 2, 0 and then 1. Locked
    // sources are skipped, and in a non-interruptible group so are playing ones. Otherwise a
    // playing source can be taken, which cuts off its sound.
    do {
        int status = group.sourceStatuses[group.searchPos];
        int index = status >> 1;
        bool locked = (status & 1) != 0;
        bool takeable = !locked && (!group.nonInterruptible || !sourceIsPlaying(m_sources[index].sourceId));
        int position = group.searchPos;
        group.searchPos = (group.searchPos + 1) % count;
        if (takeable) {
            group.searchStart = (position + 1) % count;
            return static_cast<uint32_t>(index);
        }
    } while (group.searchPos != group.searchStart);
    // Every source of the group is locked or, in a non-interruptible group, busy.
    return kNoFreeSource;
}

uint32_t CDSoundEngine::playSound(
    int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop)
{
    if (!m_enabled || !m_functioning || !validateBufferId(soundId)) {
        return kNothingPlayed;
    }
    // A blocked group returns kNothingPlayed, which is distinct from the kNoFreeSource of a full
    // group.
    if (sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal() && m_sourceGroups[sourceGroupId].blocked) {
        return kNothingPlayed;
    }
    uint32_t index = getSourceIndexForSourceGroup(sourceGroupId);
    if (index == kNoFreeSource) {
        return kNoFreeSource;
    }
    SourceInfo& source = m_sources[index];
    alGetError();
    // The source is stopped first, because OpenAL does not change the buffer of a playing source.
    if (sourceIsPlaying(source.sourceId)) {
        alSourceStop(source.sourceId);
    }
    ALuint buffer = m_buffers[soundId].bufferId;
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source.sourceId, AL_PITCH, pitch);
    alSourcei(source.sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source.sourceId, AL_GAIN, gain);
    alSource3f(source.sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    alSourcePlay(source.sourceId);
    // An error anywhere in this sequence, such as no current context, goes to _reportBadContext
    // and returns kNoFreeSource.
    if (checkError() != AL_NO_ERROR) {
        _reportBadContext();
        return kNoFreeSource;
    }
    source.attachedBufferId = buffer;
    // Returns the OpenAL source name, not the pool index; stopSound, pauseSound and resumeSound
    // take this name.
    return source.sourceId;
}

void CDSoundEngine::_reportBadContext()
{
    // The handler runs only when no context is current; any other error is only returned.
    if (!alcGetCurrentContext() && m_badContextHandler) {
        m_badContextHandler();
    }
}

CDSoundSource* CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId)
{
    if (!m_functioning) {
        return nullptr;
    }
    uint32_t index = getSourceIndexForSourceGroup(sourceGroupId);
    if (index == kNoFreeSource) {
        return nullptr;
    }
    // If setSoundId fails, the new object is released. On success it is autoreleased, so a caller
    // that keeps it must retain it.
    auto* source = new CDSoundSource(this, static_cast<int>(index));
    if (!source->setSoundId(soundId)) {
        source->release();
        return nullptr;
    }
    // The defaults are set on every hand-out, because the pooled OpenAL source may still carry the
    // settings of its previous use.
    source->setPitch(1.0f);
    source->setPan(0.0f);
    source->setGain(1.0f);
    source->setLooping(false);
    source->autorelease();
    return source;
}

bool CDSoundEngine::_attachBuffer(int sourceIndex, int soundId)
{
    if (!m_functioning || sourceIndex < 0 || sourceIndex >= m_sourceTotal || !validateBufferId(soundId)) {
        return false;
    }
    SourceInfo& source = m_sources[sourceIndex];
    alGetError();
    // The source is stopped before rebinding, since a playing source cannot take a new buffer.
    alSourceStop(source.sourceId);
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(m_buffers[soundId].bufferId));
    if (checkError() != AL_NO_ERROR) {
        return false;
    }
    source.attachedBufferId = m_buffers[soundId].bufferId;
    return true;
}

void CDSoundEngine::_lockSource(int sourceIndex, bool lock)
{
    for (SourceGroup& group : m_sourceGroups) {
        for (int& status : group.sourceStatuses) {
            // Only the low bit changes: locking index 5 gives status 11, and unlocking it gives
            // 10.
            if (status >> 1 == sourceIndex) {
                status = (sourceIndex << 1) | (lock ? 1 : 0);
            }
        }
    }
}

void CDSoundEngine::stopSound(uint32_t sourceId)
{
    if (m_functioning) {
        // sourceId is the OpenAL name that playSound returned, not a pool index.
        alSourceStop(sourceId);
    }
}

void CDSoundEngine::pauseSound(uint32_t sourceId)
{
    if (m_functioning) {
        alSourcePause(sourceId);
    }
}

void CDSoundEngine::resumeSound(uint32_t sourceId)
{
    if (m_functioning) {
        alSourcePlay(sourceId);
    }
}

void CDSoundEngine::stopAllSounds()
{
    if (!m_functioning) {
        return;
    }
    for (int i = 0; i < m_sourceTotal; ++i) {
        alSourceStop(m_sources[i].sourceId);
    }
    // Discards the errors of the loop, so the next checkError reports only its own call.
    alGetError();
}

void CDSoundEngine::pauseAllSounds()
{
    if (!m_functioning) {
        return;
    }
    for (int i = 0; i < m_sourceTotal; ++i) {
        alSourcePause(m_sources[i].sourceId);
    }
    alGetError();
}

void CDSoundEngine::resumeAllSounds()
{
    if (!m_functioning) {
        return;
    }
    for (int i = 0; i < m_sourceTotal; ++i) {
        alSourcePlay(m_sources[i].sourceId);
    }
    alGetError();
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId)
{
    if (!m_functioning || sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
        return;
    }
    for (int status : m_sourceGroups[sourceGroupId].sourceStatuses) {
        alSourceStop(m_sources[status >> 1].sourceId);
    }
    alGetError();
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool nonInterruptible)
{
    if (sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal()) {
        m_sourceGroups[sourceGroupId].nonInterruptible = nonInterruptible;
    }
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
        return;
    }
    // A blocked group refuses playSound. Disabling also stops its current sounds, while enabling
    // only lifts the block.
    m_sourceGroups[sourceGroupId].blocked = !enabled;
    if (!enabled) {
        stopSourceGroup(sourceGroupId);
    }
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const
{
    return sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal() && !m_sourceGroups[sourceGroupId].blocked;
}

} // namespace engine2d::audio
