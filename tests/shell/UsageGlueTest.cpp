// The usage-analytics glue: the session starts with the key of the device's
// edition (a setting with the edition's default), an uncaught exception is
// logged and then handed to the crash handler that was in place before, and
// a rewarded video pays its award once, without raising the highest money.
#include "shell/ADFlurryHandle.h"

#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/FileIO.h"
#include "game/player/PlayerActor.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "shell/PlatformFunctions.h"
#include "shell/UsageEvents.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Turns each event into the very line UsageEvents writes for it, so a test builds its expectation
// with the same lineFor and compares whole strings, with the parameters and their order included.
class GlueRecorder : public UsageEventRecorder {
public:
    void record(const std::string& name, const UsageParameters& parameters) override
    {
        events.push_back(UsageEvents::lineFor(name, parameters));
    }

    std::vector<std::string> events;
};

// Each test runs with the recorder installed. The device profile and both key variables are put
// back afterwards, so a tablet profile or a key override set by one case or test never reaches the
// next.
class UsageGlueTest : public velorin_test::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Taken before any case calls setDeviceProfile; TearDown restores it.
        savedDevice = engine2d::deviceProfile();
        UsageEvents::installRecorder(&recorder);
    }

    void TearDown() override
    {
        UsageEvents::installRecorder(nullptr);
        engine2d::setDeviceProfile(savedDevice);
        // Settings can be overridden by VELORIN_SETTING_<name> variables. Both editions' keys are
        // cleared even though only the phone one is set here.
        unsetenv("VELORIN_SETTING_UsageAnalyticsKeyPhone");
        unsetenv("VELORIN_SETTING_UsageAnalyticsKeyPad");
        PlayerTest::TearDown();
    }

    static ADFlurryHandle* handle() { return ADFlurryHandle::sharedHandle(); }

    engine2d::DeviceProfile savedDevice;
    GlueRecorder recorder;
};

TEST_F(UsageGlueTest, TheSessionStartsWithTheEditionsKey)
{
    struct Case {
        const char* name;
        bool tablet;
        const char* phoneSetting;
        const char* key;
    };
    // The last case shows that a phone-key setting is ignored on a tablet, which keeps its own
    // edition's default.
    const Case cases[] = {
        { "a phone", false, nullptr, "KM3RDXT7GPYQ9WUNB5LC" },
        { "a tablet", true, nullptr, "QH4NTB8PLMWUE2ZCV6DK" },
        { "a phone with its own key", false, "ZZ9PLURALZALPHA00001", "ZZ9PLURALZALPHA00001" },
        { "a tablet beside a phone key", true, "ZZ9PLURALZALPHA00001", "QH4NTB8PLMWUE2ZCV6DK" },
    };
    for (const Case& c : cases) {
        engine2d::setDeviceProfile({ c.tablet, 1.0f });
        if (c.phoneSetting) {
            // Set only for cases that carry a phone key. It is unset again at the end of each
            // pass, so the next case sees the default.
            setenv("VELORIN_SETTING_UsageAnalyticsKeyPhone", c.phoneSetting, 1);
        }
        // Cleared so that exactly one line, this case's sessionStart, is compared.
        recorder.events.clear();
        handle()->startSession();
        const std::vector<std::string> expected {
            UsageEvents::lineFor("sessionStart", { { "apiKey", c.key }, { "appVersion", getBundleVersion() } })
        };
        EXPECT_EQ(recorder.events, expected) << c.name;
        unsetenv("VELORIN_SETTING_UsageAnalyticsKeyPhone");
    }
}

// Stands for whatever terminate handler was installed before the session started. It prints the
// marker and leaves with code 3 through _Exit, and EXPECT_EXIT checks both of them.
[[noreturn]] void previousCrashHandler()
{
    std::fputs("the handler before ran\n", stderr);
    std::_Exit(3);
}

TEST_F(UsageGlueTest, ACrashIsLoggedOnceThenHandedToTheHandlerBefore)
{
    // The crash ends a process of its own, started afresh, which runs this
    // test again up to here; it is told this run's home.
    UsageEvents::installRecorder(nullptr);
    // In "threadsafe" style the child process runs the test binary again, up to this EXPECT_EXIT,
    // instead of forking. That child has its own fresh home, so this run's home is passed to it
    // through the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The overwrite flag is 0, so in the re-run child the value the parent set is kept. There
    // crashHome differs from the child's own home, which is removed, and VELORIN_HOME then points
    // the crash line at the parent's home.
    setenv("VELORIN_TEST_GLUE_CRASH_HOME", home.path().c_str(), 0);
    const std::terminate_handler before = std::get_terminate();
    EXPECT_EXIT(
        {
            const std::string crashHome = std::getenv("VELORIN_TEST_GLUE_CRASH_HOME");
            if (crashHome != home.path()) {
                std::filesystem::remove_all(home.path());
                setenv("VELORIN_HOME", crashHome.c_str(), 1);
            }
            std::set_terminate(&previousCrashHandler);
            // A session started again puts the logging in front only once.
            handle()->startSession();
            handle()->startSession();
            std::thread([] { throw std::runtime_error("the reef collapsed"); }).join();
        },
        ::testing::ExitedWithCode(3), "the handler before ran");
    // Cleared so later tests in this process don't carry the variable.
    unsetenv("VELORIN_TEST_GLUE_CRASH_HOME");
    std::set_terminate(before);

    // Reads the Caches file the child wrote under the shared home and splits it on '\n' by hand; a
    // last line without a newline is not counted. Exactly one logError line, after two
    // startSession calls, shows that the logging was put in front only once.
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(engine2d::FileIO::readWholeFile(UsageEvents::filePath(), "rb", bytes));
    std::vector<std::string> errors;
    std::string line;
    for (unsigned char byte : bytes) {
        if (byte != '\n') {
            line += static_cast<char>(byte);
        } else {
            if (line.rfind("logError", 0) == 0) {
                errors.push_back(line);
            }
            line.clear();
        }
    }
    const std::vector<std::string> expected { UsageEvents::lineFor(
        "logError", { { "errorId", "Uncaught" }, { "message", "Crash!" }, { "exception", "the reef collapsed" } }) };
    EXPECT_EQ(errors, expected);
}

TEST_F(UsageGlueTest, AFinishedVideoPaysItsAwardOnce)
{
    // Each Finished pays 30 only if an offer is still open. A repeated Finished, a NotFinished or
    // a Withdrawn uses up or cancels the offer, and two offers in a row still pay once. That gives
    // 100 + 60 = 160 at the end.
    enum Notice { Offered, Finished, NotFinished, Withdrawn };
    struct Step {
        Notice notice;
        int paidSoFar;
    };
    const Step steps[] = {
        { Finished, 0 }, // nothing was offered
        { Offered, 0 },
        { NotFinished, 0 },
        { Finished, 30 },
        { Finished, 30 }, // the same video again
        { Offered, 30 },
        { Offered, 30 },
        { Finished, 60 },
        { Offered, 60 },
        { Withdrawn, 60 }, // taken back before it was watched
        { Finished, 60 },
    };
    PlayerActorBase* player = playingPlayer();
    player->loadPlayer();
    velorin_test::ReportLog log;
    // An award a test before may have left offered.
    handle()->videoDidFinish("reset", {});
    player->money() = 100;
    // Starts at 0 so credited coins follow the paid total step by step, while the highest money
    // must stay at 100.
    player->setCreditedCoins(0);
    player->setHighestMoney(100);
    int step = 0;
    for (const Step& s : steps) {
        switch (s.notice) {
        case Offered:
            handle()->videoAvailable();
            break;
        case Finished:
            handle()->videoDidFinish("coins", { { "player", "1" } });
            break;
        case NotFinished:
            handle()->videoDidNotFinish("coins");
            break;
        case Withdrawn:
            handle()->videoUnavailable();
            break;
        }
        EXPECT_EQ(player->money().intValue(), 100 + s.paidSoFar) << "step " << step;
        EXPECT_EQ(player->getCreditedCoins(), s.paidSoFar) << "step " << step;
        EXPECT_EQ(player->getHighestMoney(), 100)
            << "step " << step << ": the award leaves the highest money";
        ++step;
    }
    // Dropping the cached entity and loading it again shows that both awards reached the stored
    // player record.
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"), 160);
    EXPECT_TRUE(services.alerts.empty()) << "no alert";
}

// Uses sharedPlayerActor() rather than playingPlayer(). The award raises money in memory to 130,
// but the store keeps the 100 written just before.
TEST_F(UsageGlueTest, AnAwardBeforeTheTutorialIsKeptInMemoryOnly)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->loadPlayer();
    player->money() = 100;
    player->writePlayerRecord();
    velorin_test::ReportLog log;
    handle()->videoAvailable();
    handle()->videoDidFinish("coins", {});
    EXPECT_EQ(player->money().intValue(), 130);
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"), 100);
}

} // namespace
