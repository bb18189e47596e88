// A Library folder the game cannot use: the install's identifier, which the
// player's record is kept under, cannot be kept, so each launch would be a
// new install. The launch says so once and keeps nothing it could never find
// again.
#include "tests/game/player/PlayerFixture.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/InstallId.h"
#include "tests/support/ReportLog.h"

#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace velorin_test;

namespace {

// Lowers this thread's rights to pass over file permissions while it lives,
// so that a folder without permissions stops root too. Nothing when the
// thread has no such rights.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        m_saved = syscall(SYS_capget, &m_header, m_data) == 0;
        if (m_saved) {
            __user_cap_data_struct lowered[2] = { m_data[0], m_data[1] };
            lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
            syscall(SYS_capset, &m_header, lowered);
        }
    }
    ~WithoutPermissionOverride()
    {
        if (m_saved) {
            syscall(SYS_capset, &m_header, m_data);
        }
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_data[2] {};
    bool m_saved = false;
};

// The player records in the home's record store; 0 when there is no store.
int64_t playerRows()
{
    const std::string path = engine2d::AppFolders::documents() + "/Corrin.sqlite";
    sqlite3* db = nullptr;
    int64_t rows = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM PlayerEntity", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            rows = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

class LibraryFolder : public PlayerTest {
protected:
    // A launch of the player side, forgotten afterwards as a new process
    // would; the lines it reported.
    static std::vector<std::string> launchAndEnd(int& money)
    {
        ReportLog log;
        initDataBase();
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->loadPlayer();
        money = player->money().intValue();
        player->setTutorialPlayed(true);
        player->savePlayerRecord();
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
        return log.lines();
    }
};

} // namespace

TEST_F(LibraryFolder, AnUnusableOneSaysOnceThatProgressCannotBeSavedAndAddsNoRecord)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string& library)> make;
        int64_t rows;
    };
    const Case cases[] = {
        { "a usable folder", [](const std::string&) {}, 1 },
        { "a link to itself", [](const std::string& library) { fs::create_symlink("Library", library); }, 0 },
        { "a file", [](const std::string& library) { std::ofstream(library) << "not a folder"; }, 0 },
        { "a FIFO", [](const std::string& library) { ASSERT_EQ(mkfifo(library.c_str(), 0600), 0); }, 0 },
        { "a dangling link", [](const std::string& library) { fs::create_symlink("nowhere/Library", library); },
            0 },
        { "a folder without permissions",
            [](const std::string& library) {
                fs::create_directory(library);
                fs::permissions(library, fs::perms::none);
            },
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome caseHome;
        c.make(caseHome.path() + "/Library");
        for (int launch = 0; launch < 2; ++launch) {
            int money = 0;
            std::vector<std::string> lines;
            bool oneIdentifier = false;
            {
                WithoutPermissionOverride asAUser;
                lines = launchAndEnd(money);
                oneIdentifier = engine2d::InstallId::get() == engine2d::InstallId::get();
            }
            EXPECT_EQ(money, 200) << "launch " << launch << ": a new player plays";
            auto said = std::count_if(lines.begin(), lines.end(),
                [](const std::string& line) { return line.find("progress cannot be saved") != std::string::npos; });
            EXPECT_EQ(said, c.rows ? 0 : 1) << "launch " << launch;
            auto aboutTheIdentifier = std::count_if(lines.begin(), lines.end(),
                [](const std::string& line) { return line.find("install identifier") != std::string::npos; });
            EXPECT_LE(aboutTheIdentifier, 1) << "launch " << launch;
            EXPECT_TRUE(oneIdentifier) << "every caller of a run gets the same identifier";
            EXPECT_EQ(playerRows(), c.rows) << "after launch " << launch;
        }
        fs::permissions(caseHome.path(), fs::perms::owner_all);
        std::error_code ignored;
        fs::permissions(caseHome.path() + "/Library", fs::perms::owner_all, ignored);
    }
}
