// A player of one long sound file (music), streamed from the file through an
// OpenAL source of the sound engine's context: a worker thread decodes the
// next pieces while earlier ones play, so nothing is decoded whole and the
// main thread never waits on the file.
//
// The player follows the platform file player it stands in for: play resumes
// where pause or stop left off, numberOfLoops -1 loops without end and n
// plays n + 1 times, and at the end the position returns to 0 and the
// finished handler runs on the main thread (through the main-thread queue).
// Without an OpenAL context the player keeps its state but is silent.
#pragma once

#include <AL/alc.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "audio/platform/SoundFile.h"

namespace engine2d::audio {

class LongAudioPlayer {
public:
    // Null when the file cannot be read as sound (reported).
    static std::unique_ptr<LongAudioPlayer> open(const std::string& path, ALCcontext* context);
    ~LongAudioPlayer();
    LongAudioPlayer(const LongAudioPlayer&) = delete;
    LongAudioPlayer& operator=(const LongAudioPlayer&) = delete;

    void play();
    void pause();
    // Stops playing and keeps the position, as pause does.
    void stop();
    bool isPlaying() const;

    double currentTime() const;
    void setCurrentTime(double seconds);
    float volume() const;
    void setVolume(float volume);
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);

    void setFinishedHandler(std::function<void()> handler);

    // Whether sound actually goes to OpenAL (a context was given).
    bool isAudible() const { return m_context != nullptr; }

private:
    LongAudioPlayer(ALCcontext* context);
    void run();
    // Worker side, under the lock.
    void applySeek(long frame);
    void refill();
    void unqueueProcessed();
    long positionFrames() const;
    void finish();

    struct Piece {
        unsigned int buffer;
        long startFrame;
    };

    ALCcontext* m_context;
    SoundFileStream m_stream;
    std::thread m_worker;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;

    // Shared with the worker, under m_lock.
    bool m_quit = false;
    bool m_wantPlaying = false;
    std::optional<long> m_seekTo;
    bool m_volumeChanged = true;
    float m_volume = 1.0f;
    int m_numberOfLoops = 0;
    int m_loopsLeft = 0;
    long m_position = 0; // frames, as last seen by the worker or set

    // Worker only.
    unsigned int m_source = 0;
    std::deque<Piece> m_queued;
    std::deque<unsigned int> m_freeBuffers;
    long m_readFrame = 0; // the stream's position
    bool m_endOfFile = false;

    std::shared_ptr<std::function<void()>> m_finished;
};

} // namespace engine2d::audio
