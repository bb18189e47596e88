// Usage events: an installed recorder hears each event with its parameters
// as given (the player-state parameters in their money bands among them);
// without one, a line each goes to the Caches file, which stays within its
// bound and keeps the newest lines.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/platform/AppFolders.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "shell/UsageEvents.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"

#include <sys/stat.h>

namespace {

struct Recorded {
    std::string name;
    UsageParameters parameters;
};

class ListRecorder : public UsageEventRecorder {
public:
    void record(const std::string& name, const UsageParameters& parameters) override
    {
        events.push_back({ name, parameters });
    }
    std::vector<Recorded> events;
};

class UsageEventsTest : public ::testing::Test {
protected:
    void TearDown() override { UsageEvents::installRecorder(nullptr); }

    static std::vector<std::string> fileLines()
    {
        std::ifstream file(UsageEvents::filePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    velorin_test::TempHome home;
};

} // namespace

TEST_F(UsageEventsTest, TheInstalledRecorderHearsThePlayersStateInBands)
{
    ListRecorder recorder;
    UsageEvents::installRecorder(&recorder);
    const struct {
        int coins;
        int highest;
        int gems;
        const char* coinBand;
        const char* highestBand;
    } cases[] = {
        { -5, 150, 0, "0", "0" },
        { 10, 199, 3, "1", "0" },
        { 11, 200, 3, "2", "1" },
        { 499, 999, 7, "3", "2" },
        { 500, 1000, 7, "4", "4" },
        { 1999, 1500, 1, "4", "4" },
        { 499999, 499999, 2, "9", "9" },
        { 500000, 2000000, 9, "10", "10" },
    };
    PlayerActorBase player;
    for (const auto& c : cases) {
        player.money() = c.coins;
        player.setHighestMoney(c.highest);
        player.gems() = c.gems;
        flurryLogEventWithParameters("LaunchScreen", playerBandParameters(player));
        ASSERT_FALSE(recorder.events.empty());
        const Recorded& event = recorder.events.back();
        EXPECT_EQ(event.name, "LaunchScreen");
        EXPECT_EQ(event.parameters.at("playerCurMoney"), c.coinBand) << c.coins;
        EXPECT_EQ(event.parameters.at("hightestPlayerMoney"), c.highestBand) << c.highest;
        EXPECT_EQ(event.parameters.at("playerGemNum"), std::to_string(c.gems));
        EXPECT_EQ(event.parameters.at("playerLevel"), std::to_string(player.getLevel()));
        EXPECT_EQ(event.parameters.size(), 4u);
    }

    flurryLogEventWithParameters("Custom", { { "playerLevel", "3" }, { "extra", "a b" } });
    EXPECT_EQ(recorder.events.back().parameters, (UsageParameters { { "playerLevel", "3" }, { "extra", "a b" } }));
    flurryLogEvent("Plain");
    EXPECT_EQ(recorder.events.back().name, "Plain");
    EXPECT_TRUE(recorder.events.back().parameters.empty());
    EXPECT_TRUE(fileLines().empty());
}

TEST_F(UsageEventsTest, EachEventIsOneLineOfTheCachesFile)
{
    EXPECT_EQ(UsageEvents::filePath(), engine2d::AppFolders::caches() + "/UsageEvents.log");
    flurryLogEvent("LaunchScreen");
    flurryLogEventWithParameters("Shop", { { "b", "2" }, { "a", "x\ty\nz" } });
    flurryLogEvent(nullptr);
    EXPECT_EQ(fileLines(), (std::vector<std::string> { "LaunchScreen", "Shop\ta=x y z\tb=2" }));
}

TEST_F(UsageEventsTest, TheFileStaysWithinItsBoundAndKeepsTheNewestLines)
{
    const std::string padding(200, 'p');
    const int events = static_cast<int>(3 * UsageEvents::kMaxFileBytes / padding.size());
    for (int i = 0; i < events; ++i) {
        flurryLogEventWithParameters("Event", { { "n", std::to_string(i) }, { "pad", padding } });
        if (i % 500 == 0) {
            std::ifstream file(UsageEvents::filePath(), std::ios::binary | std::ios::ate);
            ASSERT_LE(static_cast<size_t>(file.tellg()), UsageEvents::kMaxFileBytes) << i;
        }
    }
    const std::vector<std::string> lines = fileLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_GT(lines.size(), UsageEvents::kMaxFileBytes / 2 / (padding.size() + 20));
    // Whole lines only, the last one the newest event, in order.
    int previous = -1;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.rfind("Event\tn=", 0), 0u) << line.substr(0, 40);
        const int n = std::stoi(line.substr(8));
        EXPECT_EQ(previous < 0 ? n : previous + 1, n);
        previous = n;
    }
    EXPECT_EQ(previous, events - 1);

    // An oversized event is cut, never let past the bound.
    flurryLogEventWithParameters("Huge", { { "pad", std::string(UsageEvents::kMaxFileBytes, 'h') } });
    std::ifstream file(UsageEvents::filePath(), std::ios::binary | std::ios::ate);
    EXPECT_LE(static_cast<size_t>(file.tellg()), UsageEvents::kMaxFileBytes);
    EXPECT_EQ(fileLines().back().size(), UsageEvents::kMaxLineBytes);
}

// The session's key is a secret: the file says a session started, and with
// which version, never with which key.
TEST_F(UsageEventsTest, TheFileNamesTheSessionButNotItsKey)
{
    UsageEvents::startSession("KM3RDXT7GPYQ9WUNB5LC", "2.1");
    EXPECT_EQ(fileLines(), (std::vector<std::string> { "sessionStart\tappVersion=2.1" }));
}

// What stands in the file's place is neither waited on nor written through:
// a FIFO, a link to a file elsewhere, a second name of one, a folder. Each
// costs one line on the log, and the game goes on.
TEST_F(UsageEventsTest, AnythingButItsOwnFileIsLeftAlone)
{
    namespace fs = std::filesystem;
    const std::string path = UsageEvents::filePath();
    const std::string elsewhere = home.path() + "/elsewhere.txt";
    fs::create_directories(engine2d::AppFolders::caches());
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        { "a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); } },
        { "a link", [&] { fs::create_symlink(elsewhere, path); } },
        { "a second name", [&] { fs::create_hard_link(elsewhere, path); } },
        { "a folder", [&] { fs::create_directory(path); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(elsewhere, std::ios::trunc) << "the user's own\n";
        c.make();
        EXPECT_TRUE(velorin_test::passesInChild([] {
            velorin_test::ReportLog log;
            flurryLogEvent("Shop");
            flurryLogEvent("LaunchScreen");
            return log.lines().size() == 1;
        }));
        std::ifstream file(elsewhere);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the user's own\n");
        fs::remove(path);
    }
}
