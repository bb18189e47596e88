// The track step of the road into a stage: track files scaled by the
// settings' track scale and stored under the number their name carries;
// missing, misnamed and malformed files.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "game/fish/FishGroup.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/GameSetting.h"
#include "tests/game/fish/FishWorld.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using assets::PlistArray;
using assets::PlistDictionary;

namespace {

// Builds one path entry in the shape a track file holds: a two-point Radius list, a speed, two
// fixed flags and an Offset list with one member. Only the offset, the first radius and the speed
// vary. The fixed second radius {10,20} lets a test check that every radius point is scaled, not
// just the first.
PlistDictionary path(const char* offset, const char* radius, const char* speed)
{
    return PlistDictionary { { "Radius", PlistArray { radius, "{10,20}" } }, { "speed", speed },
        { "MoveDict", "0" }, { "onTheRrc", "0" },
        { "Offset",
            PlistArray { PlistDictionary {
                { "offset", offset }, { "actorname", "SharkActor" }, { "radiusOffset", "0" } } } } };
}

// Gives the C string of a CCString, or a marker text for null or any other kind, so a failed
// EXPECT_STREQ prints a readable value instead of reading through a null pointer.
const char* text(CCObject* object)
{
    auto* string = dynamic_cast<CCString*>(object);
    return string ? string->getCString() : "(not a string)";
}

} // namespace

class StageTracksTest : public velorin_test::FishWorld {
protected:
    // The scale factor and the fish group are shared objects, so they are reset here before the
    // base teardown; otherwise a scale of 1.5 or 2 and one test's tracks would carry into the
    // next.
    void TearDown() override
    {
        GameSetting::sharedGameSetting()->setScaleFactor(1.0f);
        FishGroup::purgeSharedFishGroup();
        FishWorld::TearDown();
    }

    // Looks up "Track" plus the number a file name carries in the shared group's track dictionary;
    // null when the key is absent or holds no dictionary.
    CCDictionary* track(const char* key)
    {
        return dynamic_cast<CCDictionary*>(FishGroup::sharedFishGroup()->getTrackDict()->objectForKey(key));
    }
};

TEST_F(StageTracksTest, TrackFilesAreScaledAndStoredUnderTheirNumber)
{
    writePlist("Track2_25.plist",
        PlistDictionary {
            { "Path1", path("{-31,15}", "{101,51}", "45") }, { "Path2", path("{0,0}", "{7,3}", "9") } });
    GameSetting::sharedGameSetting()->setScaleFactor(1.5f);
    ASSERT_TRUE(addTrackFile("Track2_25.plist"));
    // Track2_25.plist lands under the number after the underscore, Track25. At scale 1.5, -31
    // becomes -46.5 and is kept as -46, not the -47 a floor would give; 15 gives 22, 101 and 51
    // give 151 and 76, {10,20} gives {15,30}, and speed 45 gives 67.
    CCDictionary* paths = track("Track25");
    ASSERT_NE(paths, nullptr);
    auto* first = dynamic_cast<CCDictionary*>(paths->objectForKey("Path1"));
    ASSERT_NE(first, nullptr);
    // Each coordinate and the speed scaled and truncated toward zero.
    auto* member = dynamic_cast<CCDictionary*>(
        dynamic_cast<CCArray*>(first->objectForKey("Offset"))->objectAtIndex(0));
    EXPECT_STREQ(text(member->objectForKey("offset")), "{-46,22}");
    auto* radius = dynamic_cast<CCArray*>(first->objectForKey("Radius"));
    EXPECT_STREQ(text(radius->objectAtIndex(0)), "{151,76}");
    EXPECT_STREQ(text(radius->objectAtIndex(1)), "{15,30}");
    EXPECT_STREQ(text(first->objectForKey("speed")), "67");
    // Text that is not a number, such as the actor name, passes through unscaled.
    EXPECT_STREQ(text(member->objectForKey("actorname")), "SharkActor");

    // The same number from the other list replaces it.
    writePlist("Track1_25.plist", PlistDictionary { { "Path1", path("{1,1}", "{1,1}", "1") } });
    ASSERT_TRUE(addTrackFile("Track1_25.plist"));
    // One path, not three, shows that the second file replaced the stored Track25 whole instead of
    // merging into it.
    EXPECT_EQ(track("Track25")->count(), 1u);
}

TEST_F(StageTracksTest, AStageLoadsItsListAndSkipsWhatIsMissing)
{
    writePlist("Track2_1.plist", PlistDictionary { { "Path1", path("{0,0}", "{50,50}", "40") } });
    writePlist("Track2_21.plist", PlistDictionary { { "Path1", path("{0,0}", "{50,50}", "40") } });
    writePlist("Track1_1.plist", PlistDictionary { { "Path1", path("{0,0}", "{50,50}", "40") } });
    velorin_test::ReportLog log;
    // No file ends in _2, so Track2 is never stored; the missing Track2_2.plist gets a log line
    // naming it and the load goes on with the files that exist.
    loadStageTracks(2);
    EXPECT_NE(track("Track1"), nullptr);
    EXPECT_NE(track("Track21"), nullptr);
    EXPECT_EQ(track("Track2"), nullptr);
    EXPECT_EQ(FishGroup::sharedFishGroup()->getTrackDict()->count(), 2u);
    EXPECT_NE(log.text().find("Track2_2.plist"), std::string::npos) << log.text();
}

TEST_F(StageTracksTest, MisnamedAndMalformedFilesAreRefusedOrKeptWithALine)
{
    // A name without both marks is a fault of the caller's list.
    for (const char* name : { "Track7.plist", "Track1_.plist", "Track1_7.xml" }) {
        SCOPED_TRACE(name);
        // Each name must raise exactly one assert, reported from addTrackFile, and return false
        // without storing anything.
        velorin_test::AssertCounter asserts;
        EXPECT_FALSE(addTrackFile(name));
        EXPECT_EQ(asserts.count(), 1);
        EXPECT_TRUE(asserts.lastReportFrom("addTrackFile")) << asserts.lastMessage();
    }
    EXPECT_EQ(FishGroup::sharedFishGroup()->getTrackDict()->count(), 0u);

    // Values of the wrong kind are left as they read, with one line each
    // path; the good paths are still scaled.
    writePlist("Track1_3.plist",
        PlistDictionary {
            { "Path1", PlistDictionary { { "Offset", "none" }, { "Radius", PlistArray { 5 } } } },
            { "Path2", "not a path" }, { "Path3", path("{2,2}", "{4,4}", "8") } });
    GameSetting::sharedGameSetting()->setScaleFactor(2.0f);
    velorin_test::ReportLog log;
    ASSERT_TRUE(addTrackFile("Track1_3.plist"));
    // Path1 holds two wrong values yet yields one line, and Path2 yields the other; at scale 2,
    // Path3's speed 8 still becomes 16.
    EXPECT_EQ(log.lines().size(), 2u) << log.text();
    auto* good = dynamic_cast<CCDictionary*>(track("Track3")->objectForKey("Path3"));
    EXPECT_STREQ(text(good->objectForKey("speed")), "16");
}

TEST_F(StageTracksTest, PathsTooLargeToPlayAreLeftOutWithOneLineEach)
{
    PlistArray crowd;
    for (int i = 0; i < 4000; ++i) {
        crowd.push_back(PlistDictionary { { "offset", "{0,0}" }, { "actorname", "SmallFishActor" } });
    }
    PlistDictionary crowded = path("{0,0}", "{50,50}", "40");
    // Swaps the Offset list of an ordinary path for the 4000-member list, so the member count is
    // the only thing out of bounds.
    for (auto& [key, value] : crowded) {
        if (key == "Offset") {
            value = crowd;
        }
    }
    // At scale 2 the values below overflow a whole number; 1e10 does at any scale.
    const struct {
        const char* what;
        PlistDictionary entry;
        const char* line;
    } cases[] = {
        { "4000 members", crowded, "more than 64 members" },
        { "an offset of 1e10", path("{1e10,0}", "{50,50}", "40"), "offset out of range" },
        { "a radius past the whole numbers", path("{0,0}", "{2000000000,1}", "40"), "radius out of range" },
        { "a speed near the largest whole number", path("{0,0}", "{50,50}", "2147483000"),
            "speed out of range" },
        { "a speed past it", path("{0,0}", "{50,50}", "99999999999999"), "speed out of range" },
        { "an offset that is no number", path("{nan,0}", "{50,50}", "40"), "offset out of range" },
    };
    // Doubled, 2000000000 and 2147483000 both pass 2147483647, while Path2's speed 10 becomes the
    // expected 20.
    GameSetting::sharedGameSetting()->setScaleFactor(2.0f);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        writePlist("Track1_4.plist",
            PlistDictionary { { "Path1", test.entry }, { "Path2", path("{1,1}", "{5,5}", "10") } });
        velorin_test::ReportLog log;
        ASSERT_TRUE(addTrackFile("Track1_4.plist"));
        // Each case rewrites the same file and reloads it, so exactly one log line belongs to this
        // case, naming both the reason and Path1.
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.text().find(test.line), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("Path1"), std::string::npos) << log.text();
        // The path is left out; the sound one beside it is scaled.
        EXPECT_EQ(track("Track4")->objectForKey("Path1"), nullptr);
        auto* good = dynamic_cast<CCDictionary*>(track("Track4")->objectForKey("Path2"));
        ASSERT_NE(good, nullptr);
        EXPECT_STREQ(text(good->objectForKey("speed")), "20");
    }
}
