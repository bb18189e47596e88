/*
 * Runs the shared TMCorvane instance through simulated launches and reads back the session and log
 * records it writes under folder(). Each test sets up the instance, moves the fixture's clock with
 * advance, calls the session entry points and then checks the records. A session is kept in a file
 * between launches and reported at a later setup, so a test prepares the folder and clock first,
 * then sets up, acts, and sets up again to simulate the next launch. Loops that repeat a scenario
 * purge the instance and delete folder() on each pass, so nothing carries over between passes.
 */
#include "analytics/TMCorvane.h"

#include "analytics/CCorvaneSDK.h"
#include "engine2d/platform/FileIO.h"
#include "tests/analytics/CorvaneHome.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

using velorin_test::CorvaneHome;

// Builds on CorvaneHome, which supplies the clock, the home folder and the record readers, and
// adds the launch step and the paths of files a previous run leaves behind.
class TMCorvaneTest : public CorvaneHome {
protected:
    // A failed setup is recorded, but the instance is still returned, so the test's later calls
    // still run and report their own failures.
    TMCorvane* setUp()
    {
        TMCorvane* front = TMCorvane::sharedSDK();
        EXPECT_TRUE(front->setupCorvaneSDK("app", "1.2", nullptr, nullptr));
        return front;
    }

    static std::string tempSessionPath() { return folder() + "/crashcatchlog/tempsession.tmp"; }

    // Parent folders are made first because some cases write into crashcatchlog before any setup
    // has created it.
    static void writeFile(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        velorin_test::writeText(path, text);
    }
};

// One expected record, in the order sessions() returns them: the value of its SF field and its SD
// in seconds.
struct Ending {
    std::string reason;
    int duration;
};

struct GapCase {
    int away;
    std::vector<Ending> endings;
};

// The cases put the boundary at sixty seconds. 59 s away keeps one session of 100 + 59 + 10 = 169
// s, closed with ST, so the time away counts. 60 or 61 s away closes the first session with SE at
// 100 s and leaves a second one of 10 s, closed with ST at termination.
TEST_F(TMCorvaneTest, APauseShorterThanTheGapContinuesTheSessionALongerOneEndsIt)
{
    // A session of 100 s, a pause, a return, 10 s more, a pause and the end.
    for (const GapCase& gap :
        { GapCase { 59, { { "ST", 169 } } }, GapCase { 60, { { "SE", 100 }, { "ST", 10 } } },
            GapCase { 61, { { "SE", 100 }, { "ST", 10 } } } }) {
        SCOPED_TRACE(gap.away);
        TMCorvane::purgeSharedSDK();
        std::filesystem::remove_all(folder());
        // The clock is reset to start on every pass so that the first record's SS can be compared
        // with localText(start).
        setClock(start);
        TMCorvane* front = setUp();
        advance(100);
        front->sessionPause();
        advance(gap.away);
        front->sessionStart();
        advance(10);
        front->sessionPause();
        front->sessionTerminate();

        std::vector<Json::Value> found = sessions();
        ASSERT_EQ(found.size(), gap.endings.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i]["SF"].asString(), gap.endings[i].reason);
            EXPECT_EQ(found[i]["SD"].asInt(), gap.endings[i].duration);
        }
        // The first record's start stays at the first launch whether or not the session was split.
        EXPECT_EQ(found[0]["SS"].asString(), localText(start));
        EXPECT_FALSE(std::filesystem::exists(tempSessionPath()))
            << "a finished session leaves no session file";
    }
}

// Terminating while paused closes the session at the pause and drops the 5 s after it (40 s);
// without a pause it closes at termination (45 s).
TEST_F(TMCorvaneTest, TerminationEndsTheSessionAtThePauseOrNow)
{
    for (bool paused : { true, false }) {
        SCOPED_TRACE(paused);
        TMCorvane::purgeSharedSDK();
        std::filesystem::remove_all(folder());
        // The clock is not reset between passes; only durations are compared.
        TMCorvane* front = setUp();
        advance(40);
        if (paused) {
            front->sessionPause();
        }
        advance(5);
        front->sessionTerminate();
        std::vector<Json::Value> found = sessions();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]["SF"].asString(), "ST");
        EXPECT_EQ(found[0]["SD"].asInt(), paused ? 40 : 45);
    }
}

TEST_F(TMCorvaneTest, SessionGapOfZeroOrLessIsSixtySeconds)
{
    // Zero and negative values both fall back to 60, and a positive value is kept. No setup is
    // needed for this.
    for (auto [given, kept] : { std::pair { -5.0, 60.0 }, { 0.0, 60.0 }, { 30.0, 30.0 } }) {
        TMCorvane::sharedSDK()->setSessionGap(given);
        EXPECT_DOUBLE_EQ(TMCorvane::sharedSDK()->sessionGap(), kept) << given;
    }
}

// Purging the instance while paused stands in for a kill. The session file stays, and the setup an
// hour later reports it with SE, the 70 s up to the pause, the first launch's start and the token
// set before the kill.
TEST_F(TMCorvaneTest, ASessionKilledInTheBackgroundIsReportedAtTheNextStart)
{
    TMCorvane* front = setUp();
    front->setDeviceToken("beef");
    advance(70);
    front->sessionPause();
    // Killed here: the next run finds the session file.
    TMCorvane::purgeSharedSDK();
    advance(3600);
    setUp();

    std::vector<Json::Value> found = sessions();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["SF"].asString(), "SE");
    EXPECT_EQ(found[0]["SD"].asInt(), 70);
    EXPECT_EQ(found[0]["SS"].asString(), localText(start));
    EXPECT_EQ(found[0]["TID"].asString(), "beef");
    // After reporting the old session, the new launch writes its own file at the same path.
    EXPECT_TRUE(std::filesystem::exists(tempSessionPath())) << "the new run's own session is kept";
}

// The next launch, 500 s after the crash, turns the crash file into a Log record with CI, closes
// the cut-short session with SC, and removes the file.
TEST_F(TMCorvaneTest, ACrashIsReportedAtTheNextStartWithTheCutShortSession)
{
    // The crash ends a process of its own, started afresh (this one runs
    // the loopback server's thread, which a plain fork would not carry), so
    // it runs this test again up to here; it is told this run's home.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The overwrite flag is 0: the re-run child inherits the variable and so keeps the parent's
    // home instead of setting its own.
    setenv("VELORIN_TEST_CRASH_HOME", home.path().c_str(), 0);
    // An exception that leaves a thread's function calls std::terminate, so the child dies, and
    // its output must contain the exception's message.
    EXPECT_DEATH(
        {
            std::string crashHome = std::getenv("VELORIN_TEST_CRASH_HOME");
            if (crashHome != home.path()) {
                // The two homes differ only in the re-run child. It drops its own fixture's home
                // and writes into the parent's, which the parent inspects after the child dies.
                std::filesystem::remove_all(home.path());
                setenv("VELORIN_HOME", crashHome.c_str(), 1);
            }
            TMCorvane* front = setUp();
            front->applicationStart();
            advance(30);
            // Thrown where nothing catches it, as the test framework would.
            std::thread([] { throw std::runtime_error("the reef collapsed"); }).join();
        },
        "the reef collapsed");
    unsetenv("VELORIN_TEST_CRASH_HOME");
    std::vector<std::string> crashFiles;
    for (const auto& entry : std::filesystem::directory_iterator(folder() + "/crashcatchlog")) {
        if (entry.path().extension() == ".csh") {
            crashFiles.push_back(entry.path().filename().string());
        }
    }
    // Exactly one crash file is expected, named by the crash time in epoch seconds: start + 30.
    ASSERT_EQ(crashFiles, std::vector<std::string> { std::to_string(start + 30) + ".csh" });

    advance(500);
    setUp();
    std::vector<Json::Value> crashes;
    for (const Json::Value& record : records("Log")) {
        if (record.isMember("CI")) {
            crashes.push_back(record);
        }
    }
    ASSERT_EQ(crashes.size(), 1u);
    std::string text = crashes[0]["CI"].asString();
    // rfind from position 0 can match only at the start, so this checks that the text begins with
    // the header; the call stack after it varies.
    EXPECT_EQ(text.rfind("Crash log at : " + localText(start + 30)
                      + "\nname : std::runtime_error\n"
                        "reason : the reef collapsed\nCallStack :\n",
                  0),
        0u)
        << text;
    std::vector<Json::Value> found = sessions();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["SF"].asString(), "SC");
    EXPECT_EQ(found[0]["SD"].asInt(), 30);
    // AS is compared with start as a whole number of seconds, while SS is compared as local text.
    EXPECT_EQ(found[0]["AS"].asInt(), static_cast<int>(start));
    EXPECT_FALSE(std::filesystem::exists(folder() + "/crashcatchlog/" + crashFiles[0]));
}

// Each malformed file placed before a launch must give exactly one log line containing "skipped",
// no session record and no crash record.
TEST_F(TMCorvaneTest, HostileSessionAndCrashFilesAreSkippedWithOneLine)
{
    struct Case {
        const char* name;
        std::string path;
        std::string text;
    };
    std::string crashFolder = folder() + "/crashcatchlog/";
    for (const Case& hostile :
        {
            // The three JSON cases parse but are refused on their values. The crash text is given
            // an explicit length of 9 so that the three escaped bytes and " crash" are all kept.
            Case { "session: no JSON", tempSessionPath(), "<html>500</html>" },
            Case { "session: start in the past of 1970", tempSessionPath(), R"({"SS": -4, "SD": 3})" },
            Case { "session: negative duration", tempSessionPath(), R"({"SS": 1700000000, "SD": -300})" },
            Case { "session: absurd start", tempSessionPath(), R"({"SS": 1e300, "SD": 1})" },
            Case { "crash: not UTF-8", crashFolder + "1700000000.csh", std::string("\xff\xfe\x80 crash", 9) },
            Case { "crash: too large", crashFolder + "1700000001.csh", std::string(300 * 1024, 'x') },
        }) {
        SCOPED_TRACE(hostile.name);
        TMCorvane::purgeSharedSDK();
        std::filesystem::remove_all(folder());
        writeFile(hostile.path, hostile.text);
        velorin_test::ReportLog log;
        setUp();
        size_t skipped = 0;
        for (const std::string& line : log.lines()) {
            skipped += line.find("skipped") != std::string::npos;
        }
        EXPECT_EQ(skipped, 1u) << log.text();
        EXPECT_TRUE(sessions().empty());
        for (const Json::Value& record : records("Log")) {
            EXPECT_FALSE(record.isMember("CI"));
        }
        // The session case is left out because the new launch writes its own session file at that
        // same path.
        if (hostile.path != tempSessionPath()) {
            EXPECT_FALSE(std::filesystem::exists(hostile.path)) << "a bad crash file is not read again";
        }
    }
}

// The session file is read at every launch: one past its bound is refused
// before it is read, with one line, and the launch goes on without it.
TEST_F(TMCorvaneTest, ASessionFilePastItsBoundIsRefusedUnread)
{
    const std::string session = R"({"SS": 1700000000, "SD": 30})";
    // A file exactly at the bound is read and gives one record. One byte over gives no record and
    // a single log line naming the bound.
    for (std::size_t size : { TMCorvane::kMaxSessionFileBytes, TMCorvane::kMaxSessionFileBytes + 1 }) {
        SCOPED_TRACE(size);
        TMCorvane::purgeSharedSDK();
        std::filesystem::remove_all(folder());
        // Spaces after the JSON keep it valid while bringing the file to exactly size bytes, so
        // only the length differs between the two passes.
        writeFile(tempSessionPath(), session + std::string(size - session.size(), ' '));
        velorin_test::ReportLog log;
        setUp();
        const bool within = size <= TMCorvane::kMaxSessionFileBytes;
        EXPECT_EQ(sessions().size(), within ? 1u : 0u);
        EXPECT_EQ(log.lines().size(), within ? 0u : 1u) << log.text();
        const std::string refusal = "more than " + std::to_string(TMCorvane::kMaxSessionFileBytes) + " bytes";
        EXPECT_EQ(log.text().find(refusal) != std::string::npos, !within) << log.text();
    }
}

// With setup failed, corvaneSDK() stays null and setDeviceToken reports failure. The pause,
// network and terminate calls still have to return without a core, and at least one log line is
// written.
TEST_F(TMCorvaneTest, WithoutACoreSessionsAreFollowedAndNothingIsRecorded)
{
    // The library's folder is taken by a file, so no log file can be made.
    std::filesystem::create_directories(engine2d::AppFolders::caches());
    writeFile(folder(), "in the way");
    velorin_test::ReportLog log;
    TMCorvane* front = TMCorvane::sharedSDK();
    EXPECT_FALSE(front->setupCorvaneSDK("app", "1.2", nullptr, nullptr));
    EXPECT_EQ(front->corvaneSDK(), nullptr);
    EXPECT_FALSE(front->setDeviceToken("beef"));
    front->sessionPause();
    front->netStatusChanged();
    front->sessionTerminate();
    EXPECT_FALSE(log.lines().empty());
}

} // namespace
