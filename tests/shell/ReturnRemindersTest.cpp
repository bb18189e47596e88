// The return reminders on a fixed clock in a fixed zone five hours west of
// Greenwich: the daytime shift, the two reminders' dates and texts, the
// player's switch, the schedule file across launches and a damaged schedule.
#include "shell/ReturnReminders.h"

#include "engine2d/platform/LocalNotifications.h"
#include "game/player/PlayerActor.h"
#include "game/settings/GamePreference.h"
#include "game/settings/GameSetting.h"
#include "shell/AppController.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

namespace {

using engine2d::LocalNotifications::Notification;

// 15 December 2026, 00:00 in the zone "EST5" (05:00 UTC).
constexpr std::time_t kMidnight = 1797310800;

// Seconds after kMidnight; hours past 24 fall on later days, so at(24 + 7, 15) is 07:15 the next
// day.
std::time_t at(int hour, int minute) { return kMidnight + hour * 3600 + minute * 60; }

// Texts that show which key a reminder used.
class ReminderShell : public velorin_test::FakeServices {
public:
    // Brackets around each key let a test read which keys built a body, as in "<You have got> 350
    // <coins when you offline!>".
    std::string getLocalizedString(const std::string& key) override { return "<" + key + ">"; }
};

// Sets or clears an environment variable for one test.
class ScopedVariable {
public:
    // A null value unsets the variable; the old value, if any, is kept for the destructor.
    ScopedVariable(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_saved = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable()
    {
        // Puts back the value seen at construction, or unsets a variable that had none.
        if (m_saved) {
            setenv(m_name, m_saved->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* m_name;
    std::optional<std::string> m_saved;
};

class ReturnRemindersTest : public velorin_test::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The members set TZ before SetUp runs, and tzset makes the C library read it.
        tzset();
        ShellPort::install(&texts);
    }

    void TearDown() override
    {
        // The zone is put back first, so tzset then reads the earlier zone for later tests.
        m_zone.reset();
        tzset();
        // The reminder switch lives in the shared preference, dropped so it does not carry into
        // the next test.
        GamePreference::purgeSharedGamePreference();
        PlayerTest::TearDown();
    }

    static void remindersOn(bool on)
    {
        // The preference stores the opposite: closing local pushes means reminders off.
        GamePreference::sharedGamePreference()->setCloseLocalPush(!on);
    }

    ReminderShell texts;

private:
    // Headless, as in CI: due reminders are only logged.
    ScopedVariable m_display { "DISPLAY", nullptr };
    ScopedVariable m_wayland { "WAYLAND_DISPLAY", nullptr };
    std::optional<ScopedVariable> m_zone { std::in_place, "TZ", "EST5" };
};

TEST_F(ReturnRemindersTest, NightHoursMoveIntoTheDaytimeAndTheMinutesStay)
{
    // Midnight at hour 0 shows the fixed zone and not the host's is in force.
    ASSERT_EQ(std::localtime(&kMidnight)->tm_hour, 0) << "the zone is in force";
    struct Case {
        int hour, minute;
        int movedHour, movedMinute, dayAfter;
    };
    // From the rows: 22:30 becomes 07:30 and 23:10 becomes 09:10 the next day, and 05:15 and 00:00
    // move to 09 the same day with their minutes. 08:59 becomes 09:59, while 09:00 and 21:59 stay.
    const Case cases[] = {
        { 22, 30, 7, 30, 1 },
        { 23, 10, 9, 10, 1 },
        { 5, 15, 9, 15, 0 },
        { 0, 0, 9, 0, 0 },
        { 8, 59, 9, 59, 0 },
        { 9, 0, 9, 0, 0 },
        { 21, 59, 21, 59, 0 },
    };
    for (const Case& c : cases) {
        const std::time_t date = at(c.hour, c.minute);
        const std::time_t moved = date + AppController::timerIntervalOffsetWithDate(date);
        EXPECT_EQ(moved, at(c.dayAfter * 24 + c.movedHour, c.movedMinute)) << c.hour << ":" << c.minute;
    }
}

TEST_F(ReturnRemindersTest, TheOfflineCoinsReminderComesWhenTheRefillReachesTheCap)
{
    struct Case {
        const char* what;
        std::time_t leaving;
        int money, cap;
        std::optional<std::time_t> coinsDue; // none: only "play again"
    };
    // At the cap, or four below it, one period is enough (12:15); five below needs two (12:30).
    // Above the cap there is no coin reminder. Leaving at 20:00 with 100 coins ends in the night
    // and moves to 09:15 the next morning.
    const Case cases[] = {
        // 41 periods of 900 s from 12:00 end at 22:15, moved to 07:15.
        { "no coins, cap 200", at(12, 0), 0, 200, at(24 + 7, 15) },
        { "coins at the cap", at(12, 0), 200, 200, at(12, 15) },
        { "four below the cap", at(12, 0), 196, 200, at(12, 15) },
        { "five below the cap", at(12, 0), 195, 200, at(12, 30) },
        { "one above the cap", at(12, 0), 201, 200, std::nullopt },
        { "late leaving", at(20, 0), 100, 200, at(24 + 9, 15) },
    };
    for (const Case& c : cases) {
        std::vector<Notification> reminders = ReturnReminders::plan(c.leaving, c.money, c.cap, 900.0f);
        ASSERT_EQ(reminders.size(), c.coinsDue ? 2u : 1u) << c.what;
        const std::time_t threeDays = c.leaving + ReturnReminders::kPlayAgainDelay;
        // "play again" is always the first reminder: the fixed delay after leaving, moved by the
        // same daytime shift.
        EXPECT_EQ(reminders[0].fireDate, threeDays + AppController::timerIntervalOffsetWithDate(threeDays))
            << c.what;
        EXPECT_EQ(reminders[0].alertBody, "<play again>");
        EXPECT_EQ(reminders[0].badge, 1);
        if (c.coinsDue) {
            EXPECT_EQ(reminders[1].fireDate, *c.coinsDue) << c.what;
            EXPECT_EQ(reminders[1].badge, 1);
        }
    }
}

TEST_F(ReturnRemindersTest, TheOfflineCoinsReminderNamesTheRealCap)
{
    // A cap of 350 appears in the body, so the body names the cap passed in and not a fixed
    // number.
    std::vector<Notification> reminders = ReturnReminders::plan(at(12, 0), 0, 350, 900.0f);
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[1].alertBody, "<You have got> 350 <coins when you offline!>");
}

TEST_F(ReturnRemindersTest, LeavingReplacesTheScheduleOnlyWhileRemindersAreOn)
{
    // No coins, so leaving always gives a coin reminder beside "play again".
    PlayerActor::sharedPlayerActor()->money().setInt(0);
    remindersOn(false);
    ReturnReminders::schedule(at(12, 0));
    EXPECT_TRUE(engine2d::LocalNotifications::scheduled().empty()) << "reminders start off";

    remindersOn(true);
    ReturnReminders::schedule(at(12, 0));
    ReturnReminders::schedule(at(13, 0));
    std::vector<Notification> kept = engine2d::LocalNotifications::scheduled();
    ASSERT_EQ(kept.size(), 2u) << "the second leaving replaced the first one's reminders";
    EXPECT_EQ(kept[0].fireDate, at(24 + 9, 15)) << "cap 200, 900 s periods: 23:15 moves to 09:15";
    // Three days after 13:00 falls in the daytime and is not moved.
    EXPECT_EQ(kept[1].fireDate, at(3 * 24 + 13, 0));
    EXPECT_EQ(kept[1].alertBody, "<play again>");
}

TEST_F(ReturnRemindersTest, DueRemindersAreReportedOnceAtTheNextLaunch)
{
    PlayerActor::sharedPlayerActor()->money().setInt(0);
    remindersOn(true);
    ReturnReminders::schedule(at(12, 0));
    {
        velorin_test::ReportLog log;
        // By 10:00 the next day only the coin reminder (09:15) is due; it is logged once and taken
        // off the schedule.
        ReturnReminders::reportDue(at(24 + 10, 0));
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.text().find("<coins when you offline!>"), std::string::npos) << log.text();
    }
    velorin_test::ReportLog again;
    ReturnReminders::reportDue(at(24 + 11, 0));
    EXPECT_TRUE(again.lines().empty()) << again.text();
    ASSERT_EQ(engine2d::LocalNotifications::scheduled().size(), 1u) << "play again is still to come";
    // Four days on, "play again" is past too, so the schedule is left empty.
    ReturnReminders::reportDue(at(4 * 24, 0));
    EXPECT_TRUE(engine2d::LocalNotifications::scheduled().empty());
}

TEST_F(ReturnRemindersTest, ADamagedScheduleIsRebuilt)
{
    // A line cut short, a date or badge not a number, a missing body, a negative date, and bytes
    // not text.
    const char* damaged[] = {
        "1797400000\t1\tplay again", // no line end: cut short
        "when\t1\tplay again\n",
        "1797400000\tone\tplay again\n",
        "1797400000\t1\n",
        "-5\t1\tplay again\n",
        "\x01\x02\x03\n",
    };
    for (const char* text : damaged) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before takeDue reads it.
        std::ofstream(engine2d::LocalNotifications::filePath(), std::ios::binary | std::ios::trunc) << text;
        velorin_test::ReportLog log;
        EXPECT_TRUE(engine2d::LocalNotifications::takeDue(at(4 * 24, 0)).empty()) << text;
        EXPECT_EQ(log.lines().size(), 1u) << text << "\n" << log.text();
        EXPECT_TRUE(engine2d::LocalNotifications::scheduled().empty()) << text;
        // Reading the schedule again adds no line: the damaged file was replaced at the first
        // read.
        EXPECT_EQ(log.lines().size(), 1u) << "rebuilt at once, so said once\n" << log.text();
    }
    remindersOn(true);
    ReturnReminders::schedule(at(12, 0));
    // Scheduling works again on the rebuilt file.
    EXPECT_EQ(engine2d::LocalNotifications::scheduled().size(), 2u);
}

TEST_F(ReturnRemindersTest, ABodyIsKeptOnOneLine)
{
    ASSERT_TRUE(engine2d::LocalNotifications::cancelAll());
    // The schedule file keeps one tab-separated line per reminder, so a newline and a tab in a
    // body become spaces.
    ASSERT_TRUE(engine2d::LocalNotifications::schedule({ at(12, 0), "come\nback\tsoon", 1 }));
    std::vector<Notification> kept = engine2d::LocalNotifications::scheduled();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].alertBody, "come back soon");
}

} // namespace
