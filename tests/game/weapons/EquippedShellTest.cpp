/*
 * Tests equipShellType and useEquippedShell in the shell fixture's world. Equipping depends on the
 * game mode and the teaching step, and it either leaves one tip in the effect layer or counts a
 * call to the scene's enhanced-shell tip; the first enhanced equip is also saved to the settings.
 * A shot spends shells of the equipped kind only. When they run out, the kind drops to 0, and the
 * HUD refresh and the free-cannon equip are each counted once. The helpers find the tip, dig out
 * its label text, turn seconds into frames and count "refused" report lines.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "game/player/CountLimits.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/CTipBase.h"
#include "tests/game/weapons/ShellFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class EquippedShellTest : public velorin_test::ShellTest {
protected:
    // The shell tip on screen, or null.
    CTipBase* tip()
    {
        CCArray* children = effectLayer()->getChildren();
        // Null unless the effect layer holds exactly one child and that child is a CTipBase, so a
        // leftover node beside a tip also gives null.
        return children && children->count() == 1 ? dynamic_cast<CTipBase*>(children->objectAtIndex(0)) : nullptr;
    }

    // Depth-first search returning the first non-empty label string. A null node or a tree with no
    // text gives "", and a label holding "" lets the search go on to its siblings.
    static std::string textOf(CCNode* node)
    {
        if (auto* label = dynamic_cast<CCLabelTTF*>(node)) {
            return label->getString();
        }
        CCArray* children = node ? node->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            std::string text = textOf(static_cast<CCNode*>(children->objectAtIndex(i)));
            if (!text.empty()) {
                return text;
            }
        }
        return "";
    }

    // Frames of the fixed clock for a span of seconds.
    void wait(float seconds) { ticks(static_cast<int>(seconds * 60 + 0.5f)); }

    static int countRefused(const velorin_test::ReportLog& log)
    {
        int refused = 0;
        for (const std::string& line : log.lines()) {
            // The bool adds 0 or 1, so a line that mentions "refused" twice still counts once.
            refused += line.find("refused") != std::string::npos;
        }
        return refused;
    }
};

TEST_F(EquippedShellTest, EquippingFollowsThePlayAndTheTeachingStep)
{
    struct Case {
        const char* what;
        int gameMode, teachingStep, before, kind, after;
        const char* tip; // null: no tip
    };
    // Fields are the game mode, the teaching step, the kind before, the kind asked for, the kind
    // expected after, and the tip text. For example, mode 2 at step 13 equips kind 1 silently,
    // while step 14 shows a tip.
    const std::vector<Case> cases = {
        { "confusion while teaching", 2, 13, 0, 1, 1, nullptr },
        { "confusion after teaching", 2, 14, 0, 1, 1, "Confusion Shells already equipped" },
        { "unequipping", 2, 20, 2, 0, 0, nullptr },
        { "outside play", 0, 20, 2, 1, 0, nullptr },
        { "in the two-player scene", 3, 20, 1, 2, 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears any tip left by the previous case; otherwise it would break the empty-layer check
        // or make tip() see two children.
        effectLayer()->removeAllChildrenWithCleanup(true);
        player->setGameMode(c.gameMode);
        player->setSpecialCannonTeaching(c.teachingStep);
        int kind = c.before;
        equipShellType(kind, c.kind);
        EXPECT_EQ(kind, c.after);
        if (c.tip) {
            ASSERT_NE(tip(), nullptr);
            EXPECT_EQ(textOf(tip()), c.tip);
        } else {
            EXPECT_EQ(childCount(effectLayer()), 0u);
        }
    }
    // Kind 2 is only asked for in the two-player case, which ends at 0, so the scene's enhanced
    // tip is never reached.
    EXPECT_EQ(gameScene->enhancedTips, 0);
}

TEST_F(EquippedShellTest, TheFirstEnhancedEquipShowsTheScenesTipAndIsRemembered)
{
    // Precondition: the first-equip flag must start unsaved, or the scene's tip would not be
    // shown.
    ASSERT_FALSE(getBoolSetting("KFirstEquipStrengthenCannon", false));
    int kind = 0;
    equipShellType(kind, 2);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(gameScene->enhancedTips, 1);
    EXPECT_EQ(childCount(effectLayer()), 0u) << "the scene's tip, not the shell tip";
    EXPECT_TRUE(player->getFirstEquipStrengthenCannon());
    EXPECT_TRUE(getBoolSetting("KFirstEquipStrengthenCannon", false)) << "saved";

    // With the flag now set, the same request shows the shell tip instead, and the scene's counter
    // stays at 1.
    equipShellType(kind, 2);
    EXPECT_EQ(gameScene->enhancedTips, 1);
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(textOf(tip()), "Enhanced shells already equipped.");
}

TEST_F(EquippedShellTest, ATipRisesStaysSinksAndIsTheOnlyOneOnScreen)
{
    struct Case {
        int kind;
        float rise;
    };
    player->setSpecialCannonTeaching(20);
    // Teaching step 20 and the first-equip flag together route kind 2 to the shell tip rather than
    // the scene's tip.
    player->setFirstEquipStrengthenCannon(1);
    for (const Case& c : { Case { 1, 1.0f }, Case { 2, 0.5f } }) {
        SCOPED_TRACE(c.kind);
        // The stray node makes the later single-child check show that equipping clears the effect
        // layer.
        CCNode* stray = CCNode::create();
        effectLayer()->addChild(stray);
        int kind = 0;
        equipShellType(kind, c.kind);
        // A second equip replaces the first tip, so exactly one tip is expected.
        equipShellType(kind, c.kind);
        CTipBase* shown = tip();
        ASSERT_NE(shown, nullptr) << "one tip, and nothing else, in the tip layer";
        const float height = shown->getContentSize().height;
        ASSERT_GT(height, 0);
        // Placed at the port's origin (120, 40) offset by (17, 16). With anchor y 0, the tip
        // starts one height below y 56 and rises up to it.
        EXPECT_EQ(shown->getPosition().x, 120 + 17);
        EXPECT_EQ(shown->getPosition().y, 40 + 16 - height);
        EXPECT_EQ(shown->getAnchorPoint().y, 0);

        // Kind 1 rises in 1.0 s and kind 2 in 0.5 s; the extra 0.1 s is margin. For example, 1.1 s
        // is ticks(66).
        wait(c.rise + 0.1f);
        EXPECT_NEAR(shown->getPosition().y, 40 + 16, 0.01) << "risen by its height";
        wait(1.8f);
        EXPECT_NEAR(shown->getPosition().y, 40 + 16, 0.01) << "staying";
        wait(1.2f);
        EXPECT_EQ(childCount(effectLayer()), 0u) << "sunk and gone";
    }
}

TEST_F(EquippedShellTest, ShotsUseUpTheEquippedShellsUntilTheyRunOut)
{
    // Step 15 is still within the range where confusion shots are counted for the teaching.
    player->setSpecialCannonTeaching(15);
    player->setToxicFogNum(2);
    player->setStrengthenNum(1);
    int kind = 2;

    // Passing false only asks for the kind, and the shell count is unchanged.
    EXPECT_EQ(useEquippedShell(kind, false), 2) << "a query uses nothing";
    EXPECT_EQ(player->strengthenShells().intValue(), 1);
    EXPECT_EQ(useEquippedShell(kind, true), 2) << "the last enhanced shell";
    EXPECT_EQ(player->strengthenShells().intValue(), 0);
    EXPECT_EQ(ports.shellRefreshes, 0);

    // Only a call that finds no shells left resets the kind, refreshes the buttons and equips a
    // free cannon. Spending the last shell does none of this.
    EXPECT_EQ(useEquippedShell(kind, false), 0) << "run out";
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(ports.shellRefreshes, 1);
    EXPECT_EQ(ports.freeCannonsEquipped, 1);
    // Kind 0 needs no shells, so it triggers no further refresh.
    EXPECT_EQ(useEquippedShell(kind, true), 0) << "ordinary shots after";
    EXPECT_EQ(ports.shellRefreshes, 1);

    kind = 1;
    EXPECT_EQ(useEquippedShell(kind, true), 1);
    EXPECT_EQ(player->toxicFogShells().intValue(), 1);
    EXPECT_EQ(player->getToxicFogShootNum(), 1) << "counted for the teaching up to step 15";
    player->setSpecialCannonTeaching(16);
    EXPECT_EQ(useEquippedShell(kind, true), 1);
    EXPECT_EQ(player->toxicFogShells().intValue(), 0);
    EXPECT_EQ(player->getToxicFogShootNum(), 1) << "no longer counted";
    // A confusion shot with none left is fired as kind 0, and the run-out work happens a second
    // time.
    EXPECT_EQ(useEquippedShell(kind, true), 0) << "a shot without shells is an ordinary one";
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(ports.shellRefreshes, 2);
    EXPECT_EQ(ports.freeCannonsEquipped, 2);
}

// A confusion-shell tally planted in the settings is held when the player
// reads it, and the teaching's count of shots stops at the bound: a planted
// largest int once wrapped on the first confusion shell.
TEST_F(EquippedShellTest, APlantedShotTallyIsHeldAndTheTeachingsCountStopsAtTheBound)
{
    // INT_MAX is held at kMax, and two more shots cannot wrap it. The negative values end at 2, so
    // they act as a start of 0.
    constexpr int kMax = CountLimits::kMaxCount;
    struct Case {
        int planted, afterTwoShots;
    } cases[] = {
        { INT_MAX, kMax },
        { kMax, kMax },
        { INT_MIN, 2 },
        { -1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted);
        setIntegerSetting("KToxicFogShootNum", c.planted);
        // Reloads the player so the planted setting is read.
        player->resetPlayerData();
        player->setSpecialCannonTeaching(8);
        player->setToxicFogNum(5);
        int kind = 1;
        EXPECT_EQ(useEquippedShell(kind, true), 1);
        EXPECT_EQ(useEquippedShell(kind, true), 1);
        EXPECT_EQ(player->getToxicFogShootNum(), c.afterTwoShots);
        // The stored setting is expected to match the held count.
        EXPECT_EQ(getIntegerSetting("KToxicFogShootNum", -1), c.afterTwoShots);
    }
}

TEST_F(EquippedShellTest, SwitchingKindsUsesOnlyTheEquippedOnesShells)
{
    player->setToxicFogNum(3);
    player->setStrengthenNum(3);
    player->setFirstEquipStrengthenCannon(1);
    // Uses the shared kind that the fixture resets in SetUp and TearDown.
    int& kind = sharedShellType();
    equipShellType(kind, 1);
    EXPECT_EQ(useEquippedShell(kind, true), 1);
    equipShellType(kind, 2);
    EXPECT_EQ(useEquippedShell(kind, true), 2);
    EXPECT_EQ(useEquippedShell(kind, true), 2);
    equipShellType(kind, 0);
    EXPECT_EQ(useEquippedShell(kind, true), 0);
    // Only one confusion shot and two enhanced shots were spent. Neither stock reached zero, so
    // there was no refresh.
    EXPECT_EQ(player->toxicFogShells().intValue(), 2);
    EXPECT_EQ(player->strengthenShells().intValue(), 1);
    EXPECT_EQ(ports.shellRefreshes, 0);
}

TEST_F(EquippedShellTest, KindsOutsideTheThreeAreRefusedWithOneLine)
{
    player->setStrengthenNum(3);
    // -1 and 3 sit just outside 0..2, and 14 is far outside.
    for (int bad : { -1, 3, 14 }) {
        SCOPED_TRACE(bad);
        velorin_test::ReportLog log;
        int kind = 2;
        equipShellType(kind, bad);
        EXPECT_EQ(kind, 2) << "the equipped kind stays";
        EXPECT_EQ(countRefused(log), 1) << log.text();

        // Firing with a bad kind gives an ordinary shot, resets the kind and adds one more refused
        // line.
        kind = bad;
        EXPECT_EQ(useEquippedShell(kind, true), 0);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(countRefused(log), 2) << log.text();
    }
    EXPECT_EQ(player->strengthenShells().intValue(), 3);
    EXPECT_EQ(ports.shellRefreshes, 0);
}

} // namespace
