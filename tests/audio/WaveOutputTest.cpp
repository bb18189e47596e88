// Hears effects through OpenAL-soft's wave-file output, and runs without any
// sound device. OpenAL reads its configuration once per process, so each
// playback runs in a child process of this test executable with OpenAL
// configured in its environment; the parent then reads the file the child's
// device wrote, or what the child said on standard error.
#include "audio/platform/CDAudioManager.h"
#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/PlatformAudioEngine.h"
#include "tests/support/SoundClips.h"
#include "tests/support/TempBundle.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildMode = "VELORIN_WAVE_TEST_MODE";
constexpr double kClipSeconds = 0.3;

struct WaveContent {
    long frames = 0;
    int rate = 0;
    float peak = 0.0f;
};

bool readWave(const std::string& path, WaveContent& content)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return false;
    }
    std::vector<float> samples(4096 * static_cast<size_t>(info.channels));
    sf_count_t got;
    while ((got = sf_readf_float(file, samples.data(), 4096)) > 0) {
        content.frames += got;
        for (sf_count_t i = 0; i < got * info.channels; ++i) {
            content.peak = std::max(content.peak, std::fabs(samples[static_cast<size_t>(i)]));
        }
    }
    content.rate = info.samplerate;
    sf_close(file);
    return true;
}

// Runs this executable's child test with OpenAL's drivers (and the wave
// output writing `output`) and standard error going to `errors`; returns its
// exit status.
int playInChild(const std::string& mode, const std::string& folder, const std::string& drivers,
    const std::string& output, const std::string& errors)
{
    const std::string conf = folder + "/alsoft-" + mode + ".conf";
    std::ofstream(conf) << "[general]\ndrivers = " << drivers << "\n[wave]\nfile = " << output << "\n";

    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (text.rfind("ALSOFT_", 0) != 0 && text.rfind("VELORIN_BUNDLE=", 0) != 0
            && text.rfind(kChildMode, 0) != 0) {
            variables.push_back(text);
        }
    }
    variables.push_back("ALSOFT_DRIVERS=" + drivers);
    variables.push_back("ALSOFT_CONF=" + conf);
    variables.push_back("VELORIN_BUNDLE=" + folder);
    variables.push_back(std::string(kChildMode) + "=" + mode);
    std::vector<char*> envp;
    for (std::string& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = mode == "nodevice" ? "--gtest_filter=WaveOutputChild.RunWithoutDevice"
                                            : "--gtest_filter=WaveOutputChild.PlayOneEffect";
    char* argv[] = { self.data(), filter.data(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's own test report stays out of this test's output, where the
    // test runner would read it as this test's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class WaveOutput : public ::testing::Test {
protected:
    velorin_test::TempBundle folder;
};

TEST_F(WaveOutput, AnEffectIsHeardAndAMutedOneIsSilent)
{
    ASSERT_TRUE(velorin_test::writeClip(
        folder.path() + "/beep.wav", velorin_test::wavPcm16(), 1, 44100, kClipSeconds));
    struct Case {
        const char* mode;
        bool audible;
    };
    for (const Case& c : { Case { "audible", true }, Case { "muted", false } }) {
        SCOPED_TRACE(c.mode);
        const std::string output = folder.path() + "/" + c.mode + ".wav";
        const std::string errors = folder.path() + "/" + c.mode + ".log";
        ASSERT_EQ(playInChild(c.mode, folder.path(), "wave", output, errors), 0) << readText(errors);
        WaveContent content;
        ASSERT_TRUE(readWave(output, content));
        ASSERT_GT(content.rate, 0);
        // The device ran at least as long as the clip played.
        EXPECT_GE(content.frames, static_cast<long>(kClipSeconds * content.rate * 0.9));
        if (c.audible) {
            EXPECT_GT(content.peak, 0.1f);
        } else {
            EXPECT_EQ(content.peak, 0.0f);
        }
    }
}

TEST_F(WaveOutput, WithoutASoundDeviceTheGameRunsMutedAndSaysSoOnce)
{
    ASSERT_TRUE(velorin_test::writeClip(
        folder.path() + "/beep.wav", velorin_test::wavPcm16(), 1, 44100, kClipSeconds));
    const std::string errors = folder.path() + "/nodevice.log";
    ASSERT_EQ(
        playInChild("nodevice", folder.path(), "nosuchdriver", folder.path() + "/unused.wav", errors), 0)
        << readText(errors);
    const std::string log = readText(errors);
    size_t first = log.find("runs muted");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("runs muted", first + 1), std::string::npos) << log;
}

// Without a device nothing sounds, and everything else goes on as before:
// the same answers as with a working engine that plays nothing.
TEST(WaveOutputChild, RunWithoutDevice)
{
    const char* mode = std::getenv(kChildMode);
    if (!mode || std::string(mode) != "nodevice") {
        GTEST_SKIP() << "runs as a child of WaveOutput tests";
    }
    using namespace engine2d::audio;
    for (int run = 0; run < 2; ++run) {
        PlatformAudioEngine* engine = PlatformAudioEngine::sharedEngine();
        EXPECT_FALSE(engine->soundEngine()->functioning());
        EXPECT_EQ(engine->playEffect("beep.wav", false), kNothingPlayed);
        engine->setEffectsVolume(0.5f);
        engine->audioManager()->setMode(kAMM_FxPlusMusic);
        engine->playBackgroundMusic("beep.wav", true);
        EXPECT_TRUE(engine->isBackgroundMusicPlaying());
        engine->pauseBackgroundMusic();
        EXPECT_FALSE(engine->isBackgroundMusicPlaying());
        PlatformAudioEngine::end();
    }
}

// The child's side: plays the clip once and waits until the source has
// played it through, then ends the engine, which closes the wave file.
TEST(WaveOutputChild, PlayOneEffect)
{
    const char* mode = std::getenv(kChildMode);
    if (!mode || std::string(mode) == "nodevice") {
        GTEST_SKIP() << "runs as a child of WaveOutput tests";
    }
    using namespace engine2d::audio;
    PlatformAudioEngine* engine = PlatformAudioEngine::sharedEngine();
    ASSERT_TRUE(engine->soundEngine()->functioning());
    if (std::string(mode) == "muted") {
        engine->setMute(true);
    }
    uint32_t source = engine->playEffect("beep.wav", false);
    ASSERT_NE(source, kNothingPlayed);
    ASSERT_NE(source, kNoFreeSource);
    // The mixer runs in real time; a loaded machine may take far longer.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    ALint state = AL_PLAYING;
    while (state == AL_PLAYING && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
    EXPECT_EQ(state, AL_STOPPED);
    PlatformAudioEngine::end();
}

} // namespace
