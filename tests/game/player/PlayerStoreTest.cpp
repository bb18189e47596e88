/*
 * Tests how the player record is kept in an SQLite store under the app's Documents folder. The
 * tests cover first-launch defaults, round trips across processes, tampered or out-of-range
 * fields, damaged, locked, linked or missing stores, install identifiers, schema upgrades,
 * catch-tally size bounds and the old XML save checks. Each test sets up state through launch(),
 * which opens the database and loads the shared player. It then calls forgetAll() to drop the
 * shared objects and user defaults, so that the next launch reads from disk as a new process
 * would. Between those two calls, tests change the store directly through sql() or
 * OtherConnection. Some tests fork a child so that a save, or a kill in the middle of one, happens
 * in a separate process.
 */
#include "tests/game/player/PlayerFixture.h"

#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/InstallId.h"
#include "game/player/CountLimits.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/ReportLog.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

using namespace velorin_test;
using engine2d::CCString;

namespace {

// Returns the whole file as text, keeping any zero bytes, so a journal whose first byte is zero
// still compares in full.
std::string fileText(const std::string& path)
{
    const std::vector<unsigned char> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Fixture whose helpers are static, so forked children and test bodies use them alike; the home
// folder comes from PlayerTest as home.
class PlayerStore : public PlayerTest {
protected:
    // The single store file that the game, sql() and OtherConnection all open, so edits made here
    // are what the next launch reads.
    static std::string storePath() { return engine2d::AppFolders::documents() + "/Corrin.sqlite"; }

    // Forgets everything in memory, as a new process would.
    static void forgetAll()
    {
        // All four shared objects are dropped, so a following launch() cannot reuse a cached
        // player, manager or preference value and must read the store and settings again.
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
    }

    // A freshly launched main player with its record loaded.
    static PlayerActorBase* launch()
    {
        // The database is set up before the shared player is fetched, because the load that
        // follows reads through it.
        initDataBase();
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        // The expected values in the tests are what this load brings back; before it, the player
        // holds only what construction gave it.
        player->loadPlayer();
        return player;
    }

    // Opens a connection of its own, outside the game's manager, so the edit reaches the file
    // directly; a failed open ends this helper only, because a fatal gtest assertion returns from
    // the function it is in.
    static void sql(const std::string& statement)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
        sqlite3_close(db);
    }

    // Blocks until the child ends and returns the raw status for WIFEXITED and WEXITSTATUS, or for
    // nothing when the child was killed.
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
    // Every field gets a value unlike its default, so a load shows which fields came back.
    player->setTutorialPlayed(true);
    player->money() = 1234;
    player->setExperience(6000);
    player->setCreditedCoins(4321);
    player->setTotalConsume(999);
    player->laserCharge() = 55;
    // The 0.9 fraction lets a load show truncation to whole seconds: 3599.9 is stored as 3599.
    player->setTotalGameTime(3599.9f);
    player->setGameCount(12);
    player->setInTutorial(true);
    // One SharkActor and two RayActor catches give a total of 3 and a RayActor tally of "2".
    player->countCatchedFish("SharkActor");
    player->countCatchedFish("RayActor");
    player->countCatchedFish("RayActor");
    // Index 46 is the last of the 47 achievement flags; index 5 stays zero, so a load can show
    // that unset flags remain unset.
    PlayerActorBase::replaceArrayNumber(player->getAchievements(), 4, 1);
    PlayerActorBase::replaceArrayNumber(player->getAchievements(), 46, 1);
    PlayerActorBase::replaceArrayNumber(player->getStageArray(), 2, 1);
}

} // namespace

TEST_F(PlayerStore, FirstLaunchMakesARecordOfTwoHundredCoins)
{
    PlayerActorBase* player = launch();
    // The store does not exist yet; after forgetAll the same question reports false, because the
    // first launch has now created it.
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
    // The save runs in a forked child, so the parent's later load cannot be served from memory
    // that held the filled record.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerActorBase* player = launch();
        fillRecord(player);
        bool saved = player->savePlayerRecord();
        // _Exit skips the child's atexit handlers and static destructors, so only the save itself
        // reaches the disk; the exit code carries the save's result.
        std::_Exit(saved ? 0 : 1);
    }
    int status = waitFor(child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    PlayerActorBase* player = launch();
    EXPECT_EQ(player->money().intValue(), 1234);
    EXPECT_EQ(player->getExperience(), 6000);
    // Level 5 is what the game derives from 6000 experience; no level is set in fillRecord.
    EXPECT_EQ(player->getLevel(), 5);
    EXPECT_EQ(player->getCreditedCoins(), 4321);
    EXPECT_EQ(player->getTotalConsume(), 999);
    EXPECT_EQ(player->laserCharge().intValue(), 55);
    EXPECT_EQ(player->getTotalGameTime(), 3599.0f) << "play time is saved in whole seconds";
    EXPECT_EQ(player->getGameCount(), 12);
    EXPECT_TRUE(player->isInTutorial());
    EXPECT_EQ(player->totalCatchCount(), 3);
    EXPECT_STREQ(player->getAllTimeCatches()->valueForKey("RayActor")->getCString(), "2");
    EXPECT_EQ(player->getAchievements()->count(), 47u);
    EXPECT_EQ(player->getStoredAchievements()->count(), 47u);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 4), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 46), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 5), 0);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getStageArray(), 2), 1);
}

TEST_F(PlayerStore, TamperedMoneyLoadsTheStartingAmount)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();
    // Only playerMoney changes, so the signature stored with it no longer matches (in the
    // older-schema test below, signnum holds stringHash of the decimal text), and the load falls
    // back to the starting 200.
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
    // Starting at 1 and stopping before 40 appends 39 ",0" entries after the leading "1", so 40
    // entries in all, 7 short of 47.
    for (int i = 1; i < 40; ++i) {
        forty += ",0";
    }
    // gainMoneyEx is zeroed as well, which makes the load take the 6000 experience as the credited
    // coins.
    sql("UPDATE PlayerEntity SET achievementData = '" + forty + "', gainMoneyEx = 0");
    player = launch();
    ASSERT_EQ(player->getAchievements()->count(), 47u);
    ASSERT_EQ(player->getStoredAchievements()->count(), 47u);
    // The entries that were present keep their values; the seven padded ones, up to index 46, are
    // zero even though index 46 was set before the edit.
    EXPECT_EQ(PlayerActorBase::flagAt(player->getStoredAchievements(), 0), 1);
    EXPECT_EQ(PlayerActorBase::flagAt(player->getStoredAchievements(), 46), 0);
    EXPECT_EQ(player->getCreditedCoins(), 6000) << "no coins received: the experience stands in";

    forgetAll();
    // A NULL list is padded the same way, from zero entries up to 47.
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
    // Removing the Preferences folder loses the live flags kept in user defaults; flag 4 must then
    // come from the copy held in the store.
    std::filesystem::remove_all(engine2d::AppFolders::library() + "/Preferences");
    player = launch();
    EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 4), 1);
}

TEST_F(PlayerStore, NoSaveBeforeTheTutorial)
{
    PlayerActorBase* player = launch();
    player->money() = 5000;
    // The tutorial was never marked played, so the save is refused and the relaunch shows the
    // starting 200 rather than 5000.
    EXPECT_FALSE(player->savePlayerRecord());
    forgetAll();
    EXPECT_EQ(launch()->money().intValue(), 200);
}

// The store goes aside under the number after the copies before it, with
// the journal SQLite leaves in place (one whose first byte is zero); a copy
// named by the clock, as earlier versions made them, is left as it is.
TEST_F(PlayerStore, UnreadableStoreIsMovedAsideAndStartedAfresh)
{
    const std::string earlier = storePath() + ".corrupt-1700000000";
    // The explicit length of 12 keeps the leading zero byte; built from the literal alone, the
    // string would stop at that byte and be empty.
    const std::string journal("\0its journal", 12);
    // Four files are written: a 4096-byte store of 'x' that is not a valid SQLite file, its
    // journal, aside copy number 1, and the copy named by the clock.
    for (const auto& [path, text] : { std::pair { storePath(), std::string(4096, 'x') },
             std::pair { storePath() + "-journal", journal },
             std::pair { storePath() + ".unreadable-1", std::string("an older copy") },
             std::pair { earlier, std::string("a copy named by the clock") } }) {
        std::ofstream(path, std::ios::binary) << text;
    }
    testing::internal::CaptureStderr();
    PlayerActorBase* player = launch();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(player->money().intValue(), 200);
    EXPECT_NE(log.find("moved aside"), std::string::npos) << log;
    // Exactly one newline means the move aside is reported in a single line and nothing else is
    // logged.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // Copy 1 already exists, so the store takes number 2, and its journal follows under the same
    // number with "-journal" appended.
    EXPECT_EQ(fileText(storePath() + ".unreadable-2"), std::string(4096, 'x'));
    EXPECT_EQ(fileText(storePath() + ".unreadable-2-journal"), journal);
    EXPECT_EQ(fileText(storePath() + ".unreadable-1"), "an older copy");
    EXPECT_EQ(fileText(earlier), "a copy named by the clock");
    // The fresh store that replaced the damaged one accepts a full record.
    fillRecord(player);
    EXPECT_TRUE(player->writePlayerRecord());
}

// Two damaged stores met within one second: the second copy set aside must
// not replace the first, which may hold the only trace of the progress.
TEST_F(PlayerStore, EachDamagedStoreKeepsItsOwnCopy)
{
    for (char fill : { 'x', 'y' }) {
        {
            std::ofstream garbage(storePath(), std::ios::binary);
            garbage << std::string(4096, fill);
        }
        testing::internal::CaptureStderr();
        launch();
        // The log of the move is discarded; only the copies are checked here.
        testing::internal::GetCapturedStderr();
        forgetAll();
    }
    std::string fills;
    // The first byte of each copy, in the order asideCopies lists them, must give "xy": both
    // damaged stores survive, the 'x' one first.
    for (const std::string& copy : velorin_test::asideCopies(storePath())) {
        fills += fileText(copy).substr(0, 1);
    }
    EXPECT_EQ(fills, "xy");
}

TEST_F(PlayerStore, KilledDuringSavesNeverLeavesAnUnreadableStore)
{
    {
        // The parent creates the store with the starting record before any child runs, so every
        // round starts from an existing file.
        launch();
    }
    forgetAll();
    // A fixed seed makes the kill delays the same on every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 10; ++round) {
        // The pipe lets the child signal after its first completed save, so each kill lands while
        // saves are repeating, never before one has finished.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PlayerActorBase* player = launch();
            player->setTutorialPlayed(true);
            // The loop never ends by itself; the child stops only when it is killed. Money,
            // experience and total consume all get the same 1000 + i, so a half-written save would
            // show values that differ.
            for (int i = 1;; ++i) {
                player->money() = 1000 + i;
                player->setExperience(1000 + i);
                player->setTotalConsume(1000 + i);
                player->writePlayerRecord();
                if (i == 1) {
                    (void)!write(ready[1], "s", 1);
                }
            }
        }
        // Closing the parent's write end means that a read returns 0, and fails the assertion, if
        // the child dies before writing its byte.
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
        // Experience 0 marks the starting record from the first launch, whose money is 200;
        // otherwise money must equal the saved 1000 + i, so each save is seen whole or not at all.
        EXPECT_EQ(player->getExperience() == 0 ? 200 : player->getExperience(), money) << "round " << round;
        EXPECT_EQ(player->getTotalConsume() == 0 ? 200 : player->getTotalConsume(), money)
            << "round " << round;
        forgetAll();
    }
    // After ten kills, SQLite's own integrity check must return the single row "ok".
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
    // The identifier is 36 characters long and stays the same across calls.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(engine2d::InstallId::get(), id);
    struct stat status { };
    ASSERT_EQ(stat((engine2d::AppFolders::library() + "/InstallId").c_str(), &status), 0);
    // Masking with 0777 keeps only the permission bits; 0600 is read and write for the owner
    // alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    launch();
    // The same identifier keys the stored record and the playerID setting.
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().text("UserID"), id);
    EXPECT_EQ(readStringSetting("playerID"), id);
    {
        // A different temporary home gives a different identifier, so it is not derived from
        // anything fixed on the machine.
        TempHome other;
        EXPECT_NE(engine2d::InstallId::get(), id);
    }
    {
        // The identifier file is overwritten with text that is not an identifier and that contains
        // SQL; get() must replace it with a new 36-character value.
        std::ofstream broken(engine2d::AppFolders::library() + "/InstallId");
        broken << "'; DROP TABLE PlayerEntity; --";
    }
    // stderr is captured only to keep any report of the replacement out of the test output.
    testing::internal::CaptureStderr();
    std::string fresh = engine2d::InstallId::get();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 36u);
}

TEST_F(PlayerStore, OldXmlSaveChecks)
{
    const std::string& path = PlayerEntity_Wrapper::initFilePath();
    // A path that does not exist reports as absent, as invalid, and as empty text.
    EXPECT_FALSE(PlayerEntity_Wrapper::isFileExist(path + ".none"));
    EXPECT_FALSE(PlayerEntity_Wrapper::isValidXmlFile(path + ".none"));
    EXPECT_EQ(PlayerEntity_Wrapper::readWholeFile(path + ".none"), "");
    std::string dir = engine2d::AppFolders::documents();
    // The last case is judged valid although its root is never closed, so validity here is not
    // full well-formedness; the empty root counts as invalid.
    const std::pair<const char*, bool> cases[] = {
        { "<?xml version=\"1.0\"?><root><money>5</money></root>", true },
        { "<?xml version=\"1.0\"?><root/>", false },
        { "not xml at all", false },
        { "<root><a>1</a>", true },
    };
    for (const auto& [text, valid] : cases) {
        std::string file = dir + "/check.xml";
        std::ofstream(file) << text;
        EXPECT_EQ(PlayerEntity_Wrapper::isValidXmlFile(file), valid) << text;
        // The file reads back byte for byte, whatever its validity.
        EXPECT_EQ(PlayerEntity_Wrapper::readWholeFile(file), text);
    }
}

TEST_F(PlayerStore, MoneyHashIsTheServerSignatureOfTheDecimalText)
{
    // Only entries whose text is pure ASCII, with no byte having its high bit set, are compared
    // against stringHash.
    for (const auto& c : known::kFRSign) {
        bool ascii
            = std::all_of(c.text, c.text + std::strlen(c.text), [](char ch) { return (ch & 0x80) == 0; });
        if (ascii) {
            EXPECT_EQ(PlayerActorBase::stringHash(c.text), c.sign) << c.text;
        }
    }
}

TEST_F(PlayerStore, ASaveWritesTheRecordEvenWhenItWasRemoved)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    // The row is deleted through another connection while the player is in memory; the write must
    // insert it again rather than update nothing.
    sql("DELETE FROM PlayerEntity");
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();
    EXPECT_EQ(launch()->money().intValue(), 1234);
}

namespace {

// Another connection to the store, as another process would hold it.
class OtherConnection {
public:
    // One independent connection per object, closed by the destructor, so each scope's locks and
    // transactions end with it.
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    ~OtherConnection() { sqlite3_close(m_db); }
    bool run(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Returns the first column of the first row as a 64-bit integer, or -1 when the statement
    // yields no row.
    int64_t number(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
        int64_t value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// True when the documents folder holds any file whose name contains ".unreadable-", meaning some
// store was moved aside.
bool anythingMovedAside()
{
    for (const auto& entry : std::filesystem::directory_iterator(engine2d::AppFolders::documents())) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(PlayerStore, AStoreBusyElsewhereIsLeftAloneAndTheRecordKept)
{
    PlayerActorBase* player = launch();
    player->setTutorialPlayed(true);
    player->money() = 5;
    ASSERT_TRUE(player->savePlayerRecord());
    forgetAll();

    {
        OtherConnection other(storePath());
        // The other connection holds an exclusive transaction, so the launch cannot read the
        // store; the test expects this to be reported as busy rather than treated as damage.
        ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
        testing::internal::CaptureStderr();
        player = launch();
        player->setTutorialPlayed(true);
        player->money() = 0;
        // The loaded values are defaults because the read failed, so writing them would overwrite
        // the stored 5.
        EXPECT_FALSE(player->savePlayerRecord()) << "values never read from the store are not saved over it";
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(anythingMovedAside());
        EXPECT_NE(log.find("in use elsewhere"), std::string::npos) << log;
        // Two lines: one when the database is set up and one when the player is loaded, each
        // finding the store busy.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2)
            << "one try for the set-up, one for the load: " << log;
        other.run("COMMIT");
    }
    // The next load reads the store, and saving works again.
    player->loadPlayer();
    EXPECT_EQ(player->money().intValue(), 5);
    player->money() = 6;
    EXPECT_TRUE(player->savePlayerRecord());
    forgetAll();
    EXPECT_EQ(launch()->money().intValue(), 6);
}

// Where no store can be made at all (a file stands where the Documents
// folder belongs, which stops root too), the player is a new player, as in a
// writable home; nothing is saved, and one line says so however often a
// save is tried.
TEST_F(PlayerStore, WithNoStoreANewPlayerPlaysUnsaved)
{
    // A regular file sits where the Documents folder would be, so the folder, and the store inside
    // it, cannot be created.
    const std::string documents = home.path() + "/Documents";
    std::ofstream(documents) << "not a folder";
    testing::internal::CaptureStderr();
    PlayerActorBase* player = launch();
    // These defaults are kept to compare with a launch in a writable home further down.
    const int money = player->money().intValue();
    const int level = player->getLevel();
    const std::string name = player->getPlayerName();
    player->setTutorialPlayed(true);
    player->money() = 999;
    EXPECT_FALSE(player->savePlayerRecord());
    // The second failed save adds no line; with the two launches, the log must hold exactly two
    // lines.
    EXPECT_FALSE(player->savePlayerRecord());
    forgetAll();
    launch();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(money, 200);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "one line per launch: " << log;
    EXPECT_NE(log.find("progress cannot be saved: the record store " + documents), std::string::npos) << log;
    forgetAll();

    // Once the file is removed, a normal launch must give the same money, level and name as the
    // unsaved player had.
    std::filesystem::remove(documents);
    player = launch();
    EXPECT_EQ(player->money().intValue(), money);
    EXPECT_EQ(player->getLevel(), level);
    EXPECT_EQ(player->getPlayerName(), name);
}

// A store under the name that is a link leads out of the game's folders: it
// is neither written through nor replaced, and play goes on unsaved.
TEST_F(PlayerStore, AStoreThatIsALinkIsNeverWrittenThrough)
{
    const std::string elsewhere = home.path() + "/elsewhere.db";
    std::ofstream(elsewhere) << "the user's own";
    std::filesystem::create_directories(home.path() + "/Documents");
    // The store path is a symbolic link to a file outside the game's folders; after a save
    // attempt, that file's text and the link itself must be unchanged.
    std::filesystem::create_symlink(elsewhere, storePath());
    // Collects the lines the game reports, so the refusal can be seen as at least one line.
    ReportLog log;
    PlayerActorBase* player = launch();
    player->setTutorialPlayed(true);
    player->money() = 999;
    EXPECT_FALSE(player->savePlayerRecord());
    forgetAll();
    std::ifstream file(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the user's own");
    EXPECT_TRUE(std::filesystem::is_symlink(storePath()));
    EXPECT_FALSE(log.lines().empty());
}

// The old save's checks wait on nothing that stands in its place.
TEST_F(PlayerStore, OldXmlSaveChecksWaitOnNothing)
{
    const std::string fifo = engine2d::AppFolders::documents() + "/fifo.xml";
    std::filesystem::create_directories(engine2d::AppFolders::documents());
    // Opening a FIFO for reading blocks until a writer opens it, and none ever does here; each
    // check must treat it as absent, invalid and empty.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(passesInChild([&] {
        return !PlayerEntity_Wrapper::isFileExist(fifo) && !PlayerEntity_Wrapper::isValidXmlFile(fifo)
            && PlayerEntity_Wrapper::readWholeFile(fifo).empty();
    }));
}

TEST_F(PlayerStore, AChangedInstallIdentifierKeepsTheSavedRecord)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    ASSERT_TRUE(player->writePlayerRecord());
    std::string saved = engine2d::InstallId::get();
    forgetAll();
    // The identifier file is damaged after a record was saved under the old identifier.
    std::ofstream(engine2d::AppFolders::library() + "/InstallId") << "garbage";
    testing::internal::CaptureStderr();
    player = launch();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(engine2d::InstallId::get(), saved);
    EXPECT_EQ(player->money().intValue(), 1234);
    // The record keeps its old UserID and still loads its 1234 coins, even though get() now
    // returns a new identifier.
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().text("UserID"), saved);
    OtherConnection other(storePath());
    EXPECT_EQ(other.number("SELECT COUNT(*) FROM PlayerEntity"), 1) << "no second record was made";
}

TEST_F(PlayerStore, AStoreWithAnOlderSchemaIsBroughtUpToDate)
{
    // The identifier is fetched first, so the hand-made row is keyed by the value launch looks
    // for.
    std::string id = engine2d::InstallId::get();
    sql("CREATE TABLE PlayerEntity (UserID TEXT PRIMARY KEY NOT NULL, name TEXT,"
        " totalGain INTEGER NOT NULL DEFAULT 0, signnum INTEGER NOT NULL DEFAULT 0,"
        " playerMoney INTEGER NOT NULL DEFAULT 0)");
    // signnum is stringHash of "1234", matching playerMoney, so the money passes its check and
    // loads as stored.
    sql("INSERT INTO PlayerEntity (UserID, name, totalGain, signnum, playerMoney) VALUES ('" + id
        + "', 'old', 6000, " + std::to_string(PlayerActorBase::stringHash("1234")) + ", 1234)");

    PlayerActorBase* player = launch();
    EXPECT_EQ(player->money().intValue(), 1234);
    EXPECT_EQ(player->getExperience(), 6000);
    EXPECT_EQ(player->getPlayerName(), "old");
    // The old table has no credited-coins column, so credited coins come from totalGain, 6000.
    EXPECT_EQ(player->getCreditedCoins(), 6000);
    EXPECT_FALSE(player->isInTutorial()) << "a store without the mark is not in the tutorial";
    player->setTutorialPlayed(true);
    player->setGameCount(3);
    player->setTotalGameTime(120.0f);
    ASSERT_TRUE(player->savePlayerRecord());
    forgetAll();

    player = launch();
    EXPECT_EQ(player->money().intValue(), 1234);
    EXPECT_EQ(player->getGameCount(), 3);
    EXPECT_EQ(player->getTotalGameTime(), 120.0f);
    OtherConnection other(storePath());
    // After the upgrade, user_version equals the current schema version, and every field not kept
    // as a Setting has exactly one column in PlayerEntity.
    EXPECT_EQ(other.number("PRAGMA user_version"), PlayerRecord::schemaVersion());
    for (const PlayerRecord::Field& field : PlayerRecord::fields()) {
        if (field.place == PlayerRecord::Place::Setting) {
            continue;
        }
        std::string count = "SELECT COUNT(*) FROM pragma_table_info('PlayerEntity') WHERE name = '";
        EXPECT_EQ(other.number(count + field.name + "'"), 1) << field.name;
    }
}

TEST_F(PlayerStore, EditedDatesAreHeldToTheClockRange)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();

    struct Case {
        const char* stored;
        int loaded;
        int money; // after the offline coins
    };
    const Case cases[] = {
        { "9223372036854775807", INT_MAX, 100 }, // far ahead: nothing is due
        { "-9223372036854775807", 0, 200 }, // before 1970: the refill fills up to the cap
        { "1e300", INT_MAX, 100 },
    };
    for (const Case& c : cases) {
        sql(std::string("UPDATE PlayerEntity SET lastLogout = ") + c.stored + ", lastLogin = " + c.stored);
        player = launch();
        ASSERT_NE(player->getLastLogout(), nullptr) << c.stored;
        EXPECT_EQ(player->getLastLogout()->getTime(), c.loaded) << c.stored;
        EXPECT_EQ(player->getLastLogin()->getTime(), c.loaded) << c.stored;
        // Money is set to 100 before the offline grant, so the result shows what the held date
        // made due.
        player->money() = 100;
        player->grantOfflineCoins();
        EXPECT_EQ(player->money().intValue(), c.money) << c.stored;
        forgetAll();
    }
}

// Counts edited in the store (or saved by a version that held more) load
// held to what the game holds, so that play adding to them cannot overflow.
TEST_F(PlayerStore, EditedCountsAreHeldToWhatTheGameHolds)
{
    constexpr int kMax = CountLimits::kMaxCount;
    struct Case {
        const char* stored;
        int loaded;
    } cases[] = { { "2147483647", kMax }, { "9223372036854775807", kMax }, { "-7", 0 }, { "999999999", kMax },
        { "12", 12 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerActorBase* player = launch();
        fillRecord(player);
        ASSERT_TRUE(player->writePlayerRecord());
        forgetAll();
        // normalGain is the column read back as laserCharge.
        sql(std::string("UPDATE PlayerEntity SET totalGain = ") + c.stored + ", normalGain = " + c.stored
            + ", totalConsume = " + c.stored + ", gameCount = " + c.stored);
        player = launch();
        EXPECT_EQ(player->getExperience(), c.loaded);
        EXPECT_EQ(player->laserCharge().intValue(), c.loaded);
        EXPECT_EQ(player->getTotalConsume(), c.loaded);
        EXPECT_EQ(player->getGameCount(), c.loaded);
        forgetAll();
    }
    // Coins signed as they stand but past the bound.
    PlayerActorBase* player = launch();
    fillRecord(player);
    // Saved through the game, INT_MAX gets a matching signature, so the load holds it to kMax
    // rather than resetting it to 200.
    player->money() = INT_MAX;
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();
    player = launch();
    EXPECT_EQ(player->money().intValue(), kMax);
    // At the bound, a catch adds nothing: changeCoins reports 0 and money stays at kMax.
    EXPECT_EQ(player->changeCoins(PlayerActorBase::CoinSource::Catch, 5), 0) << "nothing past the bound";
    EXPECT_EQ(player->money().intValue(), kMax);
}

// Catch tallies stored past their bound (damage, or an edited store) are not
// read: the tallies start again with one line, and every other field loads.
// The text over the bound is a well-formed list with an entry, padded: read,
// it would give that entry; the store's memory shows it was not read either.
TEST_F(PlayerStore, OversizeCatchTalliesAreResetWithOneLineAndTheRestLoads)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                             "<key>RayActor</key><string>7</string>";
    const std::string tail = "</dict></plist>";
    constexpr size_t kMax = PlayerRecord::kMaxCatchInfoBytes;
    // Three sizes: exactly the bound, one byte over it, and 8 MiB.
    for (size_t size : { kMax, kMax + 1, size_t(8) << 20 }) {
        SCOPED_TRACE(size);
        PlayerActorBase* player = launch();
        fillRecord(player);
        ASSERT_TRUE(player->writePlayerRecord());
        forgetAll();
        // Spaces pad the text between the entry and the closing tags, so the stored value is
        // exactly size bytes.
        const std::string tallies = head + std::string(size - head.size() - tail.size(), ' ') + tail;
        sql("UPDATE PlayerEntity SET CatchInfo = '" + tallies + "'");

        ReportLog log;
        // Resets SQLite's memory high-water mark before the launch, so the later reading covers
        // this load only.
        sqlite3_memory_highwater(1);
        player = launch();
        if (size > kMax) {
            ASSERT_EQ(log.lines().size(), 1u) << log.text();
            const std::string said = "\"CatchInfo\" holds " + std::to_string(size) + " bytes";
            EXPECT_NE(log.text().find(said), std::string::npos) << log.text();
            EXPECT_NE(log.text().find("the catch tallies were reset"), std::string::npos) << log.text();
            EXPECT_EQ(player->getAllTimeCatches()->count(), 0u);
            // The store's page cache holds 2 MB at most; the value read would
            // have needed its whole size at once.
            const size_t readWhole = std::max(size / 2, size_t(4) << 20);
            EXPECT_LT(sqlite3_memory_highwater(0), static_cast<sqlite3_int64>(readWhole));
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.text();
            EXPECT_STREQ(player->getAllTimeCatches()->valueForKey("RayActor")->getCString(), "7");
        }
        // The remaining fields from fillRecord load unchanged in every case.
        EXPECT_EQ(player->money().intValue(), 1234);
        EXPECT_EQ(player->getExperience(), 6000);
        EXPECT_EQ(player->getGameCount(), 12);
        EXPECT_EQ(PlayerActorBase::flagAt(player->getAchievements(), 46), 1);
        EXPECT_EQ(PlayerActorBase::flagAt(player->getStageArray(), 2), 1);
        forgetAll();
    }
}

// Tallies read just under their bound grow past it when the game writes
// them back (its archive is laid out wider than an edited one, and play adds
// to it). The write keeps the tallies of the most catches within the bound,
// says so once, and the next launch reads them.
TEST_F(PlayerStore, TalliesReadAtTheBoundAreWrittenSoTheNextLaunchReadsThem)
{
    constexpr size_t kMax = PlayerRecord::kMaxCatchInfoBytes;
    std::string tallies = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                          "<key>SharkActor</key><string>40</string><key>RayActor</key><string>7</string>";
    const std::string tail = "</dict></plist>";
    int entries = 2;
    // Entries are named from Edited2 upward while at least 30 bytes remain; entries counts every
    // key, including the two at the start.
    for (std::string entry; tallies.size() + tail.size() + 30 < kMax; tallies += entry, ++entries) {
        entry = "<key>Edited" + std::to_string(entries) + "</key><string>1</string>";
    }
    // Spaces fill the remaining bytes so the stored text is exactly kMax bytes, which is still
    // readable.
    tallies += std::string(kMax - tallies.size() - tail.size(), ' ') + tail;
    ASSERT_EQ(tallies.size(), kMax);

    PlayerActorBase* player = launch();
    fillRecord(player);
    ASSERT_TRUE(player->writePlayerRecord());
    forgetAll();
    sql("UPDATE PlayerEntity SET CatchInfo = '" + tallies + "'");
    const std::string storedBytes = "SELECT length(CAST(CatchInfo AS BLOB)) FROM PlayerEntity";
    {
        ReportLog log;
        player = launch();
        EXPECT_TRUE(log.lines().empty()) << log.text();
        EXPECT_EQ(player->getAllTimeCatches()->count(), static_cast<unsigned int>(entries));
        player->setTutorialPlayed(true);
        // One more catch makes RayActor 8; the write would exceed the bound, so it keeps what fits
        // and logs one line.
        player->countCatchedFish("RayActor");
        ASSERT_TRUE(player->writePlayerRecord());
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.text().find("catch tallies would take"), std::string::npos) << log.text();
        // The second catch makes RayActor 9 and is saved without a second line.
        player->countCatchedFish("RayActor");
        ASSERT_TRUE(player->writePlayerRecord());
        EXPECT_EQ(log.lines().size(), 1u) << "said once\n" << log.text();
        OtherConnection other(storePath());
        // Casting to BLOB makes length() count bytes rather than characters.
        EXPECT_LE(other.number(storedBytes), static_cast<int64_t>(kMax));
    }
    forgetAll();
    ReportLog log;
    player = launch();
    EXPECT_TRUE(log.lines().empty()) << log.text();
    // RayActor 9 and SharkActor 40 come back after the relaunch, having been kept in preference to
    // the single catches.
    for (const auto& [name, count] : { std::pair("RayActor", "9"), std::pair("SharkActor", "40") }) {
        const CCString* read = player->getAllTimeCatches()->valueForKey(name);
        EXPECT_STREQ(read ? read->getCString() : "none", count) << name;
    }
    EXPECT_GT(player->getAllTimeCatches()->count(), 100u) << "the edited tallies that fit stay too";
    EXPECT_EQ(player->money().intValue(), 1234);
}

TEST_F(PlayerStore, PendingChangesAreSavedTogetherAndAFailureIsReported)
{
    PlayerActorBase* player = launch();
    fillRecord(player);
    CorrinDBManager* manager = CorrinDBManager::sharedManager();
    // Statements run through this store's context are held until a save, so another connection
    // sees no Other table yet.
    RecordStore* context = manager->managedObjectContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->execute("CREATE TABLE IF NOT EXISTS Other (value INTEGER)"));
    ASSERT_TRUE(context->execute("INSERT INTO Other VALUES (7)"));
    {
        OtherConnection other(storePath());
        EXPECT_EQ(other.number("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Other'"), 0)
            << "not saved yet";
    }
    ASSERT_TRUE(player->writePlayerRecord()) << "the record's save commits the pending change with it";
    {
        OtherConnection other(storePath());
        EXPECT_EQ(other.number("SELECT value FROM Other"), 7);
    }
    // With nothing pending, saveAllData still reports success.
    EXPECT_TRUE(saveAllData()) << "nothing left to save";

    ASSERT_TRUE(manager->managedObjectContext()->execute("INSERT INTO Other VALUES (8)"));
    ASSERT_TRUE(saveAllData());

    // A reader elsewhere keeps the commit from taking place.
    std::string stagesBefore = readStringSetting("StageArray");
    PlayerActorBase::replaceArrayNumber(player->getStageArray(), 1, 1);
    OtherConnection reader(storePath());
    // The reader's open transaction, after a query has run, stays open until its COMMIT, while the
    // game's write is attempted and fails.
    ASSERT_TRUE(reader.run("BEGIN"));
    ASSERT_EQ(reader.number("SELECT COUNT(*) FROM Other"), 2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player->writePlayerRecord());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Save Failed error"), std::string::npos) << log;
    EXPECT_EQ(readStringSetting("StageArray"), stagesBefore)
        << "the stage flags wait for the record they belong to";
    // Ending the reader's transaction lets the same pending write commit, and only then does the
    // stage setting change.
    reader.run("COMMIT");
    EXPECT_TRUE(player->writePlayerRecord());
    EXPECT_NE(readStringSetting("StageArray"), stagesBefore);
}
