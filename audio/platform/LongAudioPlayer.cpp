/*
 * Streams a long sound file through one OpenAL source on a worker thread, using four rotating
 * buffers. Public calls only change values under m_lock and wake the worker. Between 25 ms sleeps,
 * the worker holds the lock and applies a seek and the volume. It also unqueues played pieces,
 * refills free buffers from the stream, starts or pauses the source, and records the position.
 * When the stream ends with no loops left, finish() rewinds to the start and posts the finished
 * handler to the main thread. Without a context, no worker starts and requests are only recorded.
 */
#include "audio/platform/LongAudioPlayer.h"

#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/Report.h"

#include <AL/al.h>

#include <chrono>
#include <vector>

namespace engine2d::audio {

namespace {

    // Four pieces of 8192 frames keep about three quarters of a second queued at
    // 44.1 kHz; the worker tops the queue up several times a second, so a busy
    // machine has ample slack before the sound runs dry.
    constexpr int kPieces = 4;
    // Each piece holds up to this many frames of interleaved 16-bit samples.
    constexpr long kPieceFrames = 8192;
    constexpr auto kRefillPeriod = std::chrono::milliseconds(25);

    using SetThreadContext = ALCboolean (*)(ALCcontext*);

    SetThreadContext threadContextSetter()
    {
        // A null result means the thread-context extension is unavailable.
        return reinterpret_cast<SetThreadContext>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    }

} // namespace

std::unique_ptr<LongAudioPlayer> LongAudioPlayer::open(const std::string& path, ALCcontext* context)
{
    std::unique_ptr<LongAudioPlayer> player(new LongAudioPlayer(context));
    // A file the stream cannot open yields no player, and no thread has started yet.
    if (!player->m_stream.open(path)) {
        return nullptr;
    }
    if (context) {
        // The worker uses a raw pointer to the player, so the destructor must join it before the
        // members go away.
        player->m_worker = std::thread(&LongAudioPlayer::run, player.get());
    }
    return player;
}

LongAudioPlayer::LongAudioPlayer(ALCcontext* context)
    : m_context(context)
    , m_finished(std::make_shared<std::function<void()>>())
{
}

LongAudioPlayer::~LongAudioPlayer()
{
    {
        // Set under the lock so the worker cannot miss it between checking m_quit and waiting.
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    // Joining waits for run() to delete its OpenAL objects; destroying a joinable std::thread
    // would terminate.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void LongAudioPlayer::play()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_wantPlaying = true;
    }
    m_wake.notify_all();
}

void LongAudioPlayer::pause()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_wantPlaying = false;
    }
    m_wake.notify_all();
}

// The position is kept; only a seek or the end of the file moves it.
void LongAudioPlayer::stop() { pause(); }

bool LongAudioPlayer::isPlaying() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The requested state, not OpenAL's, so it is false straight after finish().
    return m_wantPlaying;
}

double LongAudioPlayer::currentTime() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // m_position is in frames, so 88200 frames at 44100 Hz gives 2.0 s.
    return static_cast<double>(m_position) / m_stream.sampleRate();
}

void LongAudioPlayer::setCurrentTime(double seconds)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Zero or negative seconds give frame 0, and 1.5 s at 44100 Hz gives frame 66150.
        long frame = seconds > 0.0 ? static_cast<long>(seconds * m_stream.sampleRate()) : 0;
        m_seekTo = frame;
        // Set now so currentTime answers the new time before the worker seeks.
        m_position = frame;
    }
    m_wake.notify_all();
}

float LongAudioPlayer::volume() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_volume;
}

void LongAudioPlayer::setVolume(float volume)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_volume = volume;
        m_volumeChanged = true;
    }
    m_wake.notify_all();
}

int LongAudioPlayer::numberOfLoops() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_numberOfLoops;
}

// 0 plays once and 2 plays three times. A negative count is never decreased by refill, so it loops
// until paused.
void LongAudioPlayer::setNumberOfLoops(int loops)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_numberOfLoops = loops;
    m_loopsLeft = loops;
}

// Stored inside the shared holder, so callbacks already posted run the current handler, or nothing
// once the player is gone.
void LongAudioPlayer::setFinishedHandler(std::function<void()> handler) { *m_finished = std::move(handler); }

void LongAudioPlayer::run()
{
    // The sound engine's context for this thread alone: the main thread's
    // current context may be cleared during an interruption.
    SetThreadContext setContext = threadContextSetter();
    if (!setContext || !setContext(m_context)) {
        report("audio: OpenAL cannot stream music on a worker thread; music is silent");
        return;
    }
    alGetError();
    alGenSources(1, &m_source);
    unsigned int buffers[kPieces];
    alGenBuffers(kPieces, buffers);
    if (alGetError() != AL_NO_ERROR) {
        report("audio: no OpenAL source is left for music; music is silent");
        // Clears this thread's context before the thread ends.
        setContext(nullptr);
        return;
    }
    // From here each buffer is either in m_freeBuffers or in m_queued.
    m_freeBuffers.assign(buffers, buffers + kPieces);

    // The lock is released only inside wait_for, so public calls never see a half-finished pass.
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_quit) {
        if (m_seekTo) {
            applySeek(*m_seekTo);
            m_seekTo.reset();
        }
        if (m_volumeChanged) {
            alSourcef(m_source, AL_GAIN, m_volume);
            m_volumeChanged = false;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (m_wantPlaying) {
            unqueueProcessed();
            refill();
            // Nothing queued and nothing left to read means the last piece has played.
            if (m_queued.empty() && m_endOfFile) {
                finish();
            } else if (state != AL_PLAYING && !m_queued.empty()) {
                alSourcePlay(m_source);
            }
        } else if (state == AL_PLAYING) {
            alSourcePause(m_source);
        }
        if (!m_seekTo) {
            m_position = positionFrames();
        }
        // Drops any error from this pass so it does not carry into the next one.
        alGetError();
        // Any notify wakes the worker early; otherwise it wakes after 25 ms to top up the queue.
        m_wake.wait_for(lock, kRefillPeriod);
    }
    alSourceStop(m_source);
    // Detaches every buffer so they can be deleted next.
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    alDeleteBuffers(kPieces, buffers);
    alGetError();
    setContext(nullptr);
}

void LongAudioPlayer::applySeek(long frame)
{
    // Stopping and then setting AL_BUFFER to 0 empties the whole queue, so every queued buffer
    // returns to the free list.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    for (const Piece& piece : m_queued) {
        m_freeBuffers.push_back(piece.buffer);
    }
    m_queued.clear();
    if (!m_stream.seek(frame)) {
        frame = 0;
        m_stream.seek(0);
    }
    m_readFrame = frame;
    // Lets refill read again after the stream had ended.
    m_endOfFile = false;
    m_position = frame;
}

void LongAudioPlayer::unqueueProcessed()
{
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    // Pieces leave in OpenAL's queue order, so m_queued.front() stays the piece now playing.
    while (processed-- > 0 && !m_queued.empty()) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_freeBuffers.push_back(buffer);
        m_queued.pop_front();
    }
}

void LongAudioPlayer::refill()
{
    // One scratch block, for example 16384 samples for stereo.
    std::vector<int16_t> samples(static_cast<size_t>(kPieceFrames) * m_stream.channels());
    while (!m_freeBuffers.empty() && !m_endOfFile) {
        long got = m_stream.read(samples.data(), kPieceFrames);
        if (got == 0) {
            // The end: loop when loops are left and the pass read anything.
            if (m_loopsLeft != 0 && m_readFrame > 0 && m_stream.seek(0)) {
                if (m_loopsLeft > 0) {
                    --m_loopsLeft;
                }
                // Frame numbers restart, so positions after a loop count from the start of the
                // file again.
                m_readFrame = 0;
                continue;
            }
            m_endOfFile = true;
            break;
        }
        ALuint buffer = m_freeBuffers.front();
        m_freeBuffers.pop_front();
        // Sized by the frames actually read, so a short last piece of 1000 stereo frames queues
        // 4000 bytes.
        alBufferData(buffer, m_stream.format(), samples.data(),
            static_cast<ALsizei>(got * m_stream.channels() * sizeof(int16_t)), m_stream.sampleRate());
        alSourceQueueBuffers(m_source, 1, &buffer);
        m_queued.push_back(Piece { buffer, m_readFrame });
        m_readFrame += got;
    }
}

long LongAudioPlayer::positionFrames() const
{
    if (m_queued.empty()) {
        // With an empty queue, this is 0 after the end, or else the frame where reading resumes.
        return m_endOfFile ? 0 : m_readFrame;
    }
    ALint offset = 0;
    // The offset counts frames into the oldest queued piece: a piece starting at 16384 with offset
    // 500 gives 16884.
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    return m_queued.front().startFrame + offset;
}

void LongAudioPlayer::finish()
{
    // Cleared under the worker's lock, so isPlaying is false before the handler runs.
    m_wantPlaying = false;
    applySeek(0);
    // Restores the loop budget so a later play() repeats the same loops.
    m_loopsLeft = m_numberOfLoops;
    std::weak_ptr<std::function<void()>> handler = m_finished;
    // The weak pointer makes the callback do nothing if the player was destroyed first.
    MainThreadQueue::post([handler] {
        if (auto live = handler.lock(); live && *live) {
            (*live)();
        }
    });
}

} // namespace engine2d::audio
