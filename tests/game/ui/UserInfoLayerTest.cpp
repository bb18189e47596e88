// The player info panel from the built bundle (title kept while it is the
// same, one level effect per new level, the experience fill of the level),
// the banner tip crossing the screen and leaving it, and the sprite that
// fades with its children.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/player/PlayerActorBase.h"
#include "game/ui/GameSceneTipLayer.h"
#include "game/ui/IntegralSprite.h"
#include "game/ui/ProcessDef.h"
#include "game/ui/ProcessSprite.h"
#include "game/ui/UserInfoLayerBase.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// Loads the info panel from its layout and adds it to the screen. It also counts children by type
// and checks parenthood against the shared player.
class UserInfoLayerTest : public velorin_test::PanelTest {
protected:
    UserInfoLayerBase* load()
    {
        // Loading can fail and give null, so the panel is added to the screen only when it was
        // built.
        UserInfoLayerBase* panel = UserInfoLayerBase::createFromLayout();
        if (panel) {
            screen()->addChild(panel);
        }
        return panel;
    }

    // Counts the children that are of type T, or derived from it. A node with no child list counts
    // 0.
    template <typename T> static int childrenOf(CCNode* node)
    {
        int count = 0;
        CCArray* children = node->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            count += dynamic_cast<T*>(children->objectAtIndex(i)) ? 1 : 0;
        }
        return count;
    }

    // False for a null node and for a parent with no child list, so these checks never dereference
    // null.
    static bool isChild(CCNode* parent, CCNode* node)
    {
        return node && parent->getChildren() && parent->getChildren()->containsObject(node);
    }

    // The player whose level, experience and play time the panel reads on each refresh.
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
};

TEST_F(UserInfoLayerTest, TheLayoutPlacesTheLevelItsSlotAndTheFill)
{
    velorin_test::ReportLog log;
    player->setLevel(4);
    UserInfoLayerBase* panel = load();
    ASSERT_NE(panel, nullptr);
    // A report logged while the layout loads fails the test and prints what was reported.
    EXPECT_TRUE(log.lines().empty()) << log.text();
    ASSERT_TRUE(panel->isInitialised());
    // Until the first refresh the panel shows level 1, even though the player is at 4, so that
    // refresh greets the level.
    EXPECT_EQ(panel->getShownLevel(), 1) << "the first refresh still greets the level";
    ASSERT_NE(panel->getLevelLabel(), nullptr);
    EXPECT_STREQ(panel->getLevelLabel()->getString(), "4");
    const CCPoint levelPoint = panel->member(UserInfoLayerBase::kLevelPoint)->getPosition();
    EXPECT_EQ(velorin_test::xy(panel->getLevelLabel()->getPosition()), velorin_test::xy(levelPoint));
    ASSERT_NE(panel->getExperienceFill(), nullptr);
    EXPECT_EQ(panel->getExperienceFill()->getZOrder(), UserInfoLayerBase::kFillZ);
    // The level label and the experience fill both sit on the layout's level point.
    EXPECT_EQ(velorin_test::xy(panel->getExperienceFill()->getPosition()), velorin_test::xy(levelPoint));
    EXPECT_EQ(panel->getTitleSprite(), nullptr) << "the title waits for the first refresh";
}

TEST_F(UserInfoLayerTest, ARefreshKeepsTheSameTitleAndGreetsEachNewLevelOnce)
{
    UserInfoLayerBase* panel = load();
    ASSERT_NE(panel, nullptr);
    player->setTotalGameTime(0);
    struct Step {
        const char* name;
        int level;
        float playSeconds;
        const char* title;
        bool newTitle;
        int effects; // level effects on the panel after the step
    };
    // The title follows total play time: 100 seconds keeps ui_text_30 and 6000 gives ui_text_31. A
    // level effect is added only when the level shown changes, from 1 to 3 on the first refresh
    // and from 3 to 4 later.
    const Step steps[] = {
        { "the first refresh at level 3", 3, 0, "ui_text_30.png", true, 1 },
        { "the same level and title", 3, 100, "ui_text_30.png", false, 1 },
        { "a level up", 4, 100, "ui_text_30.png", false, 2 },
        { "a new title at the same level", 4, 6000, "ui_text_31.png", true, 2 },
        { "nothing new", 4, 6001, "ui_text_31.png", false, 2 },
    };
    CCSprite* shown = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        player->setLevel(step.level);
        player->setTotalGameTime(step.playSeconds);
        panel->refreshLevelAndExp();
        EXPECT_EQ(panel->getTitleName(), step.title);
        ASSERT_NE(panel->getTitleSprite(), nullptr);
        // An unchanged title keeps the same sprite. A new title is a new sprite.
        EXPECT_EQ(panel->getTitleSprite() != shown, step.newTitle);
        if (shown && step.newTitle) {
            EXPECT_FALSE(isChild(panel, shown)) << "the old title leaves the panel";
        }
        shown = panel->getTitleSprite();
        EXPECT_TRUE(isChild(panel, shown));
        EXPECT_EQ(velorin_test::xy(shown->getPosition()),
            velorin_test::xy(panel->member(UserInfoLayerBase::kTitlePoint)->getPosition()));
        EXPECT_EQ(panel->getShownLevel(), step.level);
        EXPECT_EQ(std::to_string(step.level), panel->getLevelLabel()->getString());
        // Effects from earlier steps are still running, so the count builds up instead of
        // resetting each step.
        EXPECT_EQ(childrenOf<CCParticleSystemQuad>(panel), step.effects);
    }
    // The bursts end on their own.
    seconds(2);
    EXPECT_EQ(childrenOf<CCParticleSystemQuad>(panel), 0);
}

TEST_F(UserInfoLayerTest, TheFillShowsTheExperienceWithinTheLevel)
{
    UserInfoLayerBase* panel = load();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int level, experience;
        int max, value;
    };
    // Level 3 runs from 1,400 to 3,200; level 1 from 0 to 400.
    const Case cases[] = {
        { 3, 2000, 1800, 600 },
        { 3, 1400, 1800, 0 },
        { 1, 399, 400, 399 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " with " << c.experience);
        player->setLevel(c.level);
        player->setExperience(c.experience);
        panel->refreshLevelAndExp();
        ProcessDef* def = panel->getExperienceFill()->getDef();
        EXPECT_EQ(def->getMax(), c.max);
        EXPECT_EQ(def->getValue(), c.value);
    }
}

TEST_F(UserInfoLayerTest, ThePanelIsDrawnWhereItsLayoutPutsIt)
{
    UserInfoLayerBase* panel = load();
    ASSERT_NE(panel, nullptr);
    player->setLevel(7);
    panel->refreshLevelAndExp();
    seconds(1);
    // After a second the level effects have run, and the drawing reads only the panel.
    draw(panel);
    // The title plate right of the level socket, in the top-left corner.
    const CCPoint title = panel->member(UserInfoLayerBase::kTitlePoint)->getPosition();
    // The title point is drawn, while the middle of the screen stays black.
    EXPECT_NE(gl.pixel(static_cast<int>(title.x), static_cast<int>(title.y)), velorin_test::Rgba(0, 0, 0, 255));
    EXPECT_EQ(gl.pixel(240, 160), velorin_test::Rgba(0, 0, 0, 255)) << "nothing in the middle of the screen";
}

TEST_F(UserInfoLayerTest, EachTipIsABannerThatCrossesTheScreenOnceAndGoes)
{
    // The banner's frames come from this sheet, so it is loaded before the tip layer is made.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameMenuLayer.plist");
    GameSceneTipLayer* tips = GameSceneTipLayer::create();
    ASSERT_NE(tips, nullptr);
    screen()->addChild(tips);
    // A new tip layer is not ready before any tip has been shown.
    EXPECT_FALSE(tips->isReady());
    velorin_test::ReportLog log;
    tips->showTip();
    EXPECT_TRUE(log.lines().empty()) << log.text();
    IntegralSprite* banner = tips->getBanner();
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->getChildren() ? banner->getChildren()->count() : 0u, 1u) << "the trophy rides on it";
    const float half = banner->getContentSize().width / 2;
    // The banner starts wholly off the left edge, half its width left of 0, at two thirds of the
    // screen's height.
    EXPECT_EQ(velorin_test::xy(banner->getPosition()), velorin_test::xy(CCPoint(-half, kHeight * 2.0f / 3)));

    seconds(1.5);
    // Half way across, give or take the frames' steps of 4 points.
    EXPECT_NEAR(banner->getPositionX(), kWidth / 2, 10);
    draw(tips);
    EXPECT_NE(gl.pixel(kWidth / 2, kHeight * 2 / 3), velorin_test::Rgba(0, 0, 0, 255));
    EXPECT_EQ(gl.pixel(kWidth / 2, kHeight / 4), velorin_test::Rgba(0, 0, 0, 255));

    tips->showTip();
    // A second tip while the first is crossing adds a second banner rather than restarting the
    // first.
    EXPECT_EQ(tips->getChildren()->count(), 2u) << "a second tip starts its own banner";
    seconds(1.6);
    // The first banner has been on screen for 3.1 seconds and is gone. The second goes after its
    // own 3.1 seconds, and then no banner is left.
    EXPECT_EQ(tips->getChildren()->count(), 1u) << "the first has crossed and gone";
    seconds(1.5);
    EXPECT_EQ(tips->getChildren()->count(), 0u);
    EXPECT_EQ(tips->getBanner(), nullptr);
    draw(tips);
    EXPECT_EQ(gl.pixel(kWidth / 2, kHeight * 2 / 3), velorin_test::Rgba(0, 0, 0, 255));

    // About 4.6 seconds have passed since the first tip. Readiness returns between kReadySeconds −
    // 0.4 and kReadySeconds + 0.6 seconds after it.
    seconds(GameSceneTipLayer::kReadySeconds - 5);
    EXPECT_FALSE(tips->isReady());
    seconds(1);
    EXPECT_TRUE(tips->isReady());
}

TEST_F(UserInfoLayerTest, ASpriteThatFadesAsOnePieceHandsItsOpacityToItsChildren)
{
    IntegralSprite* sprite = IntegralSprite::create("zeltji_bg.png");
    ASSERT_NE(sprite, nullptr);
    CCSprite* child = CCSprite::spriteWithFile("zeltji_bg.png");
    ASSERT_NE(child, nullptr);
    sprite->addChild(child);
    sprite->addChild(CCNode::create()); // not a coloured node: left alone
    // Half, none and full opacity each reach the coloured child unchanged.
    for (GLubyte opacity : { GLubyte(128), GLubyte(0), GLubyte(255) }) {
        SCOPED_TRACE(static_cast<int>(opacity));
        sprite->setOpacity(opacity);
        EXPECT_EQ(sprite->getOpacity(), opacity);
        EXPECT_EQ(child->getOpacity(), opacity);
    }
    velorin_test::ReportLog log;
    // A missing picture gives null. The log catches the report it makes so that the report does
    // not leak into other tests.
    EXPECT_EQ(IntegralSprite::create("no-such-banner.png"), nullptr);
}

} // namespace
