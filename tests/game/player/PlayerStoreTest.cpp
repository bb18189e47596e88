#include "tests/game/player/PlayerFixture.h"

#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/InstallId.h"
#include "tests/support/KnownAnswers.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace velorin_test;
using engine2d::CCString;

namespace {

class PlayerStore : public PlayerTest {
protected:
    static std::string storePath() { return engine2d::AppFolders::documents() + "/Corrin.sqlite"; }

    // Forgets everything in memory, as a new process would.
    static void forgetAll()
    {
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
    }

    // A freshly launched main player with its record loaded.
    static PlayerActorBase* launch()
    {
        initDataBase();
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->loadPlayer();
        return player;
    }

    static void sql(const std::string& statement)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
        sqlite3_close(db);
    }

    static int waitFor(pid_t child)
    {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }
};

// A record with a value in every saved field.
void fillRecord(PlayerActorBase* player)
{
    player->setTutorialPlayed(true);
    player->money() = 1234;
    player->setExperience(6000);
    player->setGainMoneyEx(4321);
    player->setTotalConsume(999);
    player->laserCharge() = 55;
    player->setTotalGameTime(3599.9f);
    player->setGameCount(12);
    player->countCatchedFish("SharkActor");
    player->countCatchedFish("RayActor");
    player->countCatchedFish("RayActor");
    PlayerActorBase::replaceArrayNumber(player->getAchievements(), 4, 1);
    PlayerActorBase::replaceArrayNumber(player->getAchievements(), 46, 1);
    PlayerActorBase::replaceArrayNumber(player->getStageUnlocks(), 2, 1);
}

} // namespace

TEST_F(PlayerStore, FirstLaunchMakesARecordOfTwoHundredCoins)
{
    PlayerActorBase* player = launch();
    EXPECT_TRUE(CorrinDBManager::sharedManager()->isNewGame());
    EXPECT_EQ(player->money().intValue(), 200);
    EXPECT_EQ(player->getPlayerName(), "torvik");
    EXPECT_EQ(player->getLevel(), 1);
    EXPECT_EQ(player->getAchievements()->count(), 47u);
    forgetAll();
    EXPECT_FALSE(CorrinDBManager::sharedManager()->isNewGame());
}

TEST_F(PlayerStore, SaveThenLoadInAFreshProcessGivesTheSameRecord)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerActorBase* player = launch();
        fillRecord(player);
        bool saved = player->savePlayerRecord();
        std::_Exit(saved ? 0 : 1);
    }
    int status = waitFor(child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    PlayerActorBase* player = launch();
    EXPECT_EQ(player->money().intValue(), 1234);
    EXPECT_EQ(player->getExperience(), 6000);
    EXPECT_EQ(player->getLevel(), 5);
    EXPECT_EQ(player->getGainMoneyEx(), 4321);
    EXPECT_EQ(player->getTotalConsume(), 999);
    EXPECT_EQ(player->laserCharge().intValue(), 55);
    EXPECT_EQ(player->getTotalGameTime(), 3599.0f) << "play time is saved in whole seconds";
    EXPECT_EQ(player->getGameCount(), 12);
    EXPECT_EQ(player->totalCatchCount(), 3);
    EXPECT_STREQ(player->getAllTimeCatches()->valueForKey("RayActor")->getCString(), "2");
    EXPECT_EQ(player->getAchievements()->count(), 47u);
    EXPECT_EQ(player->getStoredAchievements()->count(), 47u);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 4), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 46), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 5), 0);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getStageUnlocks(), 2), 1);
}

TEST_F(PlayerStore, TamperedMoneyLoadsTheStartingAmount)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();
    sql("UPDATE PlayerEntity SET playerMoney = 99999");
    player = launch();
    EXPECT_EQ(player->money().intValue(), 200);
    EXPECT_EQ(player->getExperience(), 6000) << "every other field loads as stored";
}

TEST_F(PlayerStore, ShortOrMissingAchievementListsArePaddedToFortySeven)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();
    std::string forty = "1";
    for (int i = 1; i < 40; ++i)
        forty += ",0";
    sql("UPDATE PlayerEntity SET achievementData = '" + forty + "', gainMoneyEx = 0");
    player = launch();
    ASSERT_EQ(player->getAchievements()->count(), 47u);
    ASSERT_EQ(player->getStoredAchievements()->count(), 47u);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getStoredAchievements(), 0), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getStoredAchievements(), 46), 0);
    EXPECT_EQ(player->getGainMoneyEx(), 6000) << "no coins received: the experience stands in";

    forgetAll();
    sql("UPDATE PlayerEntity SET achievementData = NULL");
    player = launch();
    EXPECT_EQ(player->getAchievements()->count(), 47u);
}

TEST_F(PlayerStore, LostLiveFlagsFallBackToTheStoredOnes)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();
    std::filesystem::remove_all(engine2d::AppFolders::library() + "/Preferences");
    player = launch();
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 4), 1);
}

TEST_F(PlayerStore, NoSaveBeforeTheTutorial)
{
    PlayerActorBase* player = launch();
    player->money() = 5000;
    EXPECT_FALSE(player->savePlayerRecord());
    forgetAll();
    EXPECT_EQ(launch()->money().intValue(), 200);
}

TEST_F(PlayerStore, UnreadableStoreIsMovedAsideAndStartedAfresh)
{
    {
        std::ofstream garbage(storePath(), std::ios::binary);
        garbage << std::string(4096, 'x');
    }
    testing::internal::CaptureStderr();
    PlayerActorBase* player = launch();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(player->money().intValue(), 200);
    EXPECT_NE(log.find("moved aside"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    bool asideFound = false;
    for (const auto& entry : std::filesystem::directory_iterator(engine2d::AppFolders::documents()))
        asideFound |= entry.path().filename().string().rfind("Corrin.sqlite.corrupt-", 0) == 0;
    EXPECT_TRUE(asideFound);
    fillRecord(player);
    EXPECT_TRUE(player->writePlayerRecord());
}

TEST_F(PlayerStore, KilledDuringSavesNeverLeavesAnUnreadableStore)
{
    { launch(); }
    forgetAll();
    std::mt19937 random(12345);
    for (int round = 0; round < 10; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PlayerActorBase* player = launch();
            player->setTutorialPlayed(true);
            for (int i = 1;; ++i) {
                player->money() = 1000 + i;
                player->setExperience(1000 + i);
                player->setTotalConsume(1000 + i);
                player->writePlayerRecord();
                if (i == 1)
                    (void)!write(ready[1], "s", 1);
            }
        }
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1) << "the child never saved";
        close(ready[0]);
        // Saves now follow one another; the kill lands anywhere in one.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 150000));
        kill(child, SIGKILL);
        waitFor(child);

        PlayerActorBase* player = launch();
        int money = player->money().intValue();
        EXPECT_EQ(player->getExperience() == 0 ? 200 : player->getExperience(), money) << "round " << round;
        EXPECT_EQ(player->getTotalConsume() == 0 ? 200 : player->getTotalConsume(), money) << "round " << round;
        forgetAll();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

TEST_F(PlayerStore, RecordIsKeyedByARandomInstallIdentifier)
{
    std::string id = engine2d::InstallId::get();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(engine2d::InstallId::get(), id);
    struct stat status {};
    ASSERT_EQ(stat((engine2d::AppFolders::library() + "/InstallId").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    launch();
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->getUserId(), id);
    EXPECT_EQ(readStringSetting("playerID"), id);
    {
        TempHome other;
        EXPECT_NE(engine2d::InstallId::get(), id);
    }
    {
        std::ofstream broken(engine2d::AppFolders::library() + "/InstallId");
        broken << "'; DROP TABLE PlayerEntity; --";
    }
    testing::internal::CaptureStderr();
    std::string fresh = engine2d::InstallId::get();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 36u);
}

TEST_F(PlayerStore, OldXmlSaveChecks)
{
    const std::string& path = PlayerEntity_Wrapper::initFilePath();
    EXPECT_FALSE(PlayerEntity_Wrapper::isFileExist(path + ".none"));
    EXPECT_FALSE(PlayerEntity_Wrapper::isValidXmlFile(path + ".none"));
    EXPECT_EQ(PlayerEntity_Wrapper::readWholeFile(path + ".none"), "");
    std::string dir = engine2d::AppFolders::documents();
    const std::pair<const char*, bool> cases[] = {
        {"<?xml version=\"1.0\"?><root><money>5</money></root>", true},
        {"<?xml version=\"1.0\"?><root/>", false},
        {"not xml at all", false},
        {"<root><a>1</a>", true},
    };
    for (const auto& [text, valid] : cases) {
        std::string file = dir + "/check.xml";
        std::ofstream(file) << text;
        EXPECT_EQ(PlayerEntity_Wrapper::isValidXmlFile(file), valid) << text;
        EXPECT_EQ(PlayerEntity_Wrapper::readWholeFile(file), text);
    }
}

TEST_F(PlayerStore, MoneyHashIsTheServerSignatureOfTheDecimalText)
{
    for (const auto& c : known::kFRSign) {
        bool ascii = std::all_of(c.text, c.text + std::strlen(c.text), [](char ch) { return (ch & 0x80) == 0; });
        if (ascii) {
            EXPECT_EQ(PlayerActorBase::stringHash(c.text), c.sign) << c.text;
        }
    }
}

TEST_F(PlayerStore, ASaveWritesTheRecordEvenWhenItWasRemoved)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    sql("DELETE FROM PlayerEntity");
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();
    EXPECT_EQ(launch()->money().intValue(), 1234);
}
