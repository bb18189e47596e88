// The special fish's daily schedule: the countdown lengths by the day's
// appearances, the due group that waits for round time, no countdown while
// a special fish swims, the clock's text, and a new day after the
// background.
#include <string>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/CCFileUtils.h"
#include "game/ActorGroups.h"
#include "game/fish/GoldenTroutActor.h"
#include "game/fish/JadePerchActor.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/HelpClockSprite.h"
#include "tests/game/fish/SpecialFishFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

constexpr int kYesterday = 20261214;
constexpr int kTomorrow = 20261216;

// Each test starts with every special-fish setting at 0. Both the gem and the golden trout keys
// are cleared, so counts, day stamps and remaining times from an earlier test cannot carry over.
// The stage test also relies on this when it checks that one kind's count stays untouched.
class SpecialFishScheduleTest : public velorin_test::SpecialFishTest {
protected:
    void SetUp() override
    {
        SpecialFishTest::SetUp();
        for (const char* key : { "GemAppearanceNumber", "GemTheCurrentTime", "GemRemainingTime",
                 "GoldenTroutNumber", "GoldenTroutCurrentTime", "GoldenTroutRemainingTime" }) {
            setIntegerSetting(key, 0);
        }
    }

    // The schedule started for the scene, its ticks left to the test.
    SpecialFishManage* started()
    {
        // The manager is the shared instance, so each call restarts the same object. Its scheduled
        // selectors are removed right after startForScene, so the scheduler never ticks it on its
        // own. Time then passes only through tick() in seconds(), which keeps every count in these
        // tests exact.
        SpecialFishManage* manager = SpecialFishManage::sharedSpecialFishManage();
        manager->startForScene();
        director->getScheduler()->unscheduleAllSelectorsForTarget(manager);
        return manager;
    }

    // The clock has flown in from the hint.
    static void clockHome(SpecialFishManage* manager)
    {
        // Stops the clock's fly-in actions and sets it at its final position, as if the flight had
        // ended. The schedule's ticks then run with the clock already in place.
        manager->getClock()->stopAllActions();
        manager->getClock()->setPosition(manager->getClockPosition());
    }

    // Ticks of the schedule with the clock at home.
    static void seconds(SpecialFishManage* manager, int n)
    {
        // Each simulated second first puts the clock home, then ticks by exactly 1.
        for (int i = 0; i < n; ++i) {
            clockHome(manager);
            manager->tick(1);
        }
    }
};

// Every case stores a remaining time of 0, so the first tick has to choose a new countdown from
// the stored count and day. 0 appearances give 120, 2 give 300, and 5 give 1800. Counts above 5
// come back as 5, a negative count reads as 0, and an earlier day resets the count to 0 (120).
TEST_F(SpecialFishScheduleTest, CountdownsLengthenWithTheDaysAppearances)
{
    struct Case {
        const char* what;
        int storedCount, storedDay;
        int countdown, count;
    };
    // The "ahead of the clock" case stores a count of 1 yet expects 5 and 1800. A stamp later than
    // today is not read as a new day; it gets the longest countdown.
    const Case cases[] = {
        { "the first of the day", 0, kToday, 120, 0 },
        { "after two", 2, kToday, 300, 2 },
        { "the sixth", 5, kToday, 1800, 5 },
        { "after the sixth", 9, kToday, 1800, 5 },
        { "a new day", 4, kYesterday, 120, 0 },
        { "a day stamp ahead of the clock", 1, kTomorrow, 1800, 5 },
        { "a count stored below 0", -3, kToday, 120, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setIntegerSetting("GemAppearanceNumber", c.storedCount);
        setIntegerSetting("GemTheCurrentTime", c.storedDay);
        setIntegerSetting("GemRemainingTime", 0);
        SpecialFishManage* manager = started();
        // Right after start, with nothing stored, the manager waits with the clock hidden; only
        // the first tick picks and shows the countdown.
        EXPECT_EQ(manager->getState(), SpecialFishManage::kWaiting);
        EXPECT_FALSE(manager->getClock()->isVisible());
        seconds(manager, 1);
        EXPECT_EQ(manager->getState(), SpecialFishManage::kCounting);
        EXPECT_EQ(getIntegerSetting("GemRemainingTime", -1), c.countdown);
        EXPECT_EQ(manager->getAppearanceCount(), c.count);
        EXPECT_TRUE(manager->getClock()->isVisible());
        // Stopping ends this case's run before the next case reseeds the settings and starts the
        // shared manager again.
        manager->stop();
    }
}

TEST_F(SpecialFishScheduleTest, ADueGroupWaitsForRoundTimeThenSwimsIn)
{
    setIntegerSetting("GemRemainingTime", 3);
    SpecialFishManage* manager = started();
    seconds(manager, 1);
    // Traced: 3 is stored and one tick of 1 leaves 1, so the first tick after resuming takes 2
    // seconds off.
    EXPECT_EQ(manager->getRemainingTime(), 1) << "a resumed countdown goes on, two seconds in its first";
    // With only 10 seconds of round time left, the countdown reaching 0 moves the manager to kDue
    // instead of sending the group.
    PlayerActor::sharedPlayerActor()->setRoundTimeLeft(10);
    seconds(manager, 1);
    EXPECT_EQ(manager->getState(), SpecialFishManage::kDue);
    EXPECT_TRUE(manager->isPulsing()) << "the last seconds pulse";
    // Five more ticks still don't release the group while round time left stays at 10.
    seconds(manager, 5);
    EXPECT_EQ(manager->getState(), SpecialFishManage::kDue);
    EXPECT_EQ(inPlay("JadePerchActor"), 0u);

    // At 11 seconds left, the next tick sends the group. It stores an appearance count of 1,
    // clears the remaining time, hides the clock and returns to kWaiting.
    PlayerActor::sharedPlayerActor()->setRoundTimeLeft(11);
    seconds(manager, 1);
    EXPECT_EQ(manager->getState(), SpecialFishManage::kWaiting);
    EXPECT_EQ(inPlay("JadePerchActor"), 2u) << "one gem fish per offset of the path";
    EXPECT_EQ(JadePerchActor::getLiveCount(), 2);
    EXPECT_EQ(getIntegerSetting("GemAppearanceNumber", -1), 1);
    EXPECT_EQ(getIntegerSetting("GemRemainingTime", -1), 0);
    EXPECT_FALSE(manager->getClock()->isVisible());

    // While any gem fish is live, ticks start no countdown. Once every fish in the kFish group is
    // deactivated the live count is 0, and the next tick starts 180, the length for a count of 1.
    seconds(manager, 3);
    EXPECT_EQ(manager->getState(), SpecialFishManage::kWaiting) << "no countdown while they swim";
    CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
    for (unsigned int i = 0; i < fish->count(); ++i) {
        static_cast<BaseFishActorBase*>(fish->objectAtIndex(i))->deactivate();
    }
    EXPECT_EQ(JadePerchActor::getLiveCount(), 0);
    seconds(manager, 1);
    EXPECT_EQ(manager->getState(), SpecialFishManage::kCounting);
    EXPECT_EQ(getIntegerSetting("GemRemainingTime", -1), 180) << "the second of the day";
}

TEST_F(SpecialFishScheduleTest, TheScheduleCountsOnlyWhileTheSceneRunsUnpaused)
{
    // A large remaining time keeps the countdown running throughout, so only pausing and the
    // tutorial can hold it.
    setIntegerSetting("GemRemainingTime", 50);
    SpecialFishManage* manager = started();
    seconds(manager, 1);
    const int left = manager->getRemainingTime();
    // Three paused ticks and three tutorial ticks leave the time unchanged; the three normal ticks
    // after them take off exactly 3.
    playing.paused = true;
    seconds(manager, 3);
    playing.paused = false;
    playing.tutorial = true;
    seconds(manager, 3);
    EXPECT_EQ(manager->getRemainingTime(), left);
    playing.tutorial = false;
    seconds(manager, 3);
    EXPECT_EQ(manager->getRemainingTime(), left - 3);
    manager->stop();
    // stop() writes the current remaining time back to GemRemainingTime.
    EXPECT_EQ(getIntegerSetting("GemRemainingTime", -1), left - 3) << "leaving keeps the time left";
}

TEST_F(SpecialFishScheduleTest, StagesHaveTheirOwnSpecialFish)
{
    playing.stage = 2;
    SpecialFishManage* manager = started();
    seconds(manager, 2);
    // On stage 2, two ticks leave the manager waiting with no countdown.
    EXPECT_EQ(manager->getState(), SpecialFishManage::kWaiting) << "stage 2 has none";
    manager->stop();

    playing.stage = 3;
    // Only the golden trout's remaining time is seeded. Two ticks take it through zero and send
    // one trout, and the count goes only under the GoldenTroutNumber key.
    setIntegerSetting("GoldenTroutRemainingTime", 1);
    manager = started();
    EXPECT_EQ(manager->getKind(), SpecialFishManage::kGoldenTrout);
    seconds(manager, 2);
    EXPECT_EQ(inPlay("GoldenTroutActor"), 1u);
    EXPECT_EQ(getIntegerSetting("GoldenTroutNumber", -1), 1);
    EXPECT_EQ(getIntegerSetting("GemAppearanceNumber", -1), 0);
}

TEST_F(SpecialFishScheduleTest, ALaterDayAfterTheBackgroundStartsAFreshCountdown)
{
    struct Case {
        const char* what;
        int remaining, day;
        bool fresh;
    };
    // A fresh countdown needs both a later day and more time left than a first countdown (120).
    // Traced: 500 left on an earlier day restarts at 120, 100 left keeps its shorter wait, and the
    // same day keeps counting.
    const Case cases[] = {
        { "a later day, longer than a first countdown", 500, kYesterday, true },
        { "a later day, shorter than a first countdown", 100, kYesterday, false },
        { "the same day", 500, kToday, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setIntegerSetting("GemRemainingTime", c.remaining);
        setIntegerSetting("GemTheCurrentTime", c.day);
        setIntegerSetting("GemAppearanceNumber", 3);
        // Today is first set to the stored day, so the start resumes the stored countdown instead
        // of treating it as a new day.
        setTodayDateNumber(c.day);
        SpecialFishManage* manager = started();
        seconds(manager, 1);
        ASSERT_EQ(manager->getState(), SpecialFishManage::kCounting);
        // Moving today forward before refreshOnResume is the return from the background on a later
        // day.
        setTodayDateNumber(kToday);
        manager->refreshOnResume();
        EXPECT_EQ(manager->getState(), c.fresh ? SpecialFishManage::kWaiting : SpecialFishManage::kCounting);
        EXPECT_EQ(manager->getClock()->isVisible(), !c.fresh);
        // After a fresh start the next tick begins 120 under today's stamp. The stored count of 3
        // is dropped to 0.
        seconds(manager, 1);
        if (c.fresh) {
            EXPECT_EQ(getIntegerSetting("GemRemainingTime", -1), 120);
            EXPECT_EQ(manager->getDayStamp(), kToday);
            EXPECT_EQ(manager->getAppearanceCount(), 0);
        }
        manager->stop();
    }
}

TEST_F(SpecialFishScheduleTest, TheClockShowsTwoDigitsAPart)
{
    struct Case {
        int mode, seconds;
        const char* text;
    };
    // Every field is two digits joined by colons. For example, 3661 seconds in hours mode is 1 h,
    // 1 min and 1 s, giving "01:01:01"; 9 in seconds-only mode gives "09".
    const Case cases[] = {
        { HelpClockSprite::kMinutesSeconds, 5 * 60 + 7, "05:07" },
        { HelpClockSprite::kMinutesSeconds, 12 * 60 + 40, "12:40" },
        { HelpClockSprite::kMinutesSeconds, 0, "00:00" },
        { HelpClockSprite::kHoursMinutesSeconds, 3600 + 61, "01:01:01" },
        { HelpClockSprite::kSecondsOnly, 9, "09" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HelpClockSprite* clock
            = HelpClockSprite::create("baoshiyu_shuzi_02.png", 14, 15, "baoshiyu_shuzi_03.png", c.mode);
        ASSERT_NE(clock, nullptr);
        clock->setTime(c.seconds);
        EXPECT_EQ(clock->getText(), c.text);
        // The opacity set on the clock must reach every child part, checked through
        // CCRGBAProtocol.
        clock->setOpacity(100);
        CCArray* parts = clock->getChildren();
        ASSERT_NE(parts, nullptr);
        for (unsigned int i = 0; i < parts->count(); ++i) {
            EXPECT_EQ(dynamic_cast<CCRGBAProtocol*>(parts->objectAtIndex(i))->getOpacity(), 100);
        }
    }
}

TEST_F(SpecialFishScheduleTest, ATrackWithoutAPathWithOffsetsSendsNoFish)
{
    // Each body lacks a usable Track1, Path1 and non-empty Offset array, or has a string where a
    // dictionary belongs. Each one must give no fish and exactly one reported line.
    const char* const plists[] = {
        "<dict/>",
        "<dict><key>Track1</key><dict/></dict>",
        "<dict><key>Track1</key><dict><key>Path1</key><dict/></dict></dict>",
        "<dict><key>Track1</key><dict><key>Path1</key><dict><key>Offset</key><array/></dict></dict></dict>",
        "<dict><key>Track1</key><string>none</string></dict>",
    };
    for (const char* body : plists) {
        SCOPED_TRACE(body);
        // The shared manager and the plist cache are purged, so each body is read fresh rather
        // than from the previous case.
        SpecialFishManage::purgeSharedSpecialFishManage();
        bundle.write("TrackJadePerch.plist",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") + body
                + "</plist>\n");
        CCFileUtils::purgePlistDataCache();
        velorin_test::ReportLog log;
        EXPECT_EQ(SpecialFishManage::sharedSpecialFishManage()->spawnJadePerch(), nullptr);
        EXPECT_EQ(inPlay("JadePerchActor"), 0u);
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

} // namespace
