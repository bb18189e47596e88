// The how-to-play screen from the built bundle in the running screen, swiped
// through the GL view: a swipe must be longer than 40 points to turn the
// page, the pages stop at both ends, and the back key removes the screen at
// once. It opens with every picture it names, shows the player's own level
// and coins, and closing it brings back the lottery button of the start
// menu that opened it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/support/VisibleRect.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/GameSetting.h"
#include "game/ui/CHelpLayerBase.h"
#include "game/ui/HowToPlayLayer.h"
#include "game/ui/StartMenuLayerBase.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class HowToPlayLayerTest : public velorin_test::PanelTest {
protected:
    HowToPlayLayer* open()
    {
        HowToPlayLayer* layer = HowToPlayLayer::create();
        if (layer) {
            screen()->addChild(layer, 100);
            layer->show();
            seconds(1);
        }
        return layer;
    }

    static unsigned childCount(const CCNode* node)
    {
        return node->getChildren() ? node->getChildren()->count() : 0;
    }

    // A swipe across the middle of the screen, by dx points.
    void swipe(float dx)
    {
        press(CCPoint(240, 160));
        drag(CCPoint(240 + dx / 2, 160));
        drag(CCPoint(240 + dx, 160));
        lift(CCPoint(240 + dx, 160));
        seconds(0.3);
    }

    // The texts of the digit labels under the node, depth first.
    static void digits(CCNode* node, std::vector<std::string>& texts)
    {
        if (auto* label = dynamic_cast<CCLabelAtlas*>(node)) {
            texts.emplace_back(label->getString());
        }
        CCArray* children = node->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            digits(static_cast<CCNode*>(children->objectAtIndex(i)), texts);
        }
    }
};

class ChineseShell : public velorin_test::RecordingPanelShell {
public:
    int cachedLanguage() override { return 1; }
};

} // namespace

TEST_F(HowToPlayLayerTest, SwipesLongerThanFortyPointsTurnThePage)
{
    velorin_test::ReportLog log;
    HowToPlayLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.text();
    ASSERT_EQ(childCount(layer->getPages()), 7u) << "seven pages from the bundle";
    const float width = VisibleRect::getVisibleRect().size.width;
    struct Case {
        const char* name;
        float dx;
        int page;
    };
    const Case cases[] = {
        { "40 points snap back", -40, 0 },
        { "41 points turn to the next page", -41, 1 },
        { "and back", 41, 0 },
        { "past the first page", 120, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swipe(c.dx);
        EXPECT_EQ(layer->getPage(), c.page);
        EXPECT_FLOAT_EQ(layer->getPages()->getPositionX(), -width * static_cast<float>(c.page));
    }
    for (int i = 0; i < 8; ++i) {
        swipe(-60);
    }
    EXPECT_EQ(layer->getPage(), 6) << "the last page stays the last";
    EXPECT_FLOAT_EQ(layer->getPages()->getPositionX(), -6 * width);
}

TEST_F(HowToPlayLayerTest, TheBackKeyRemovesTheScreenAtOnce)
{
    HowToPlayLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    const unsigned before = childCount(screen());
    layer->keyBackClicked();
    EXPECT_EQ(childCount(screen()), before - 1);
}

TEST_F(HowToPlayLayerTest, OpensWithItsPicturesAndThePlayersOwnLevelAndCoins)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setLevel(3);
    const int coins = player->money().intValue();
    velorin_test::AssertCounter asserts;
    HowToPlayLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();
    std::vector<std::string> texts;
    digits(layer, texts);
    EXPECT_EQ(texts, (std::vector<std::string> { "3", std::to_string(coins) }))
        << "the level in its slot, then the coins";
}

TEST_F(HowToPlayLayerTest, ClosingBringsBackTheLotteryButtonOfTheStartMenuSet)
{
    ChineseShell chinese;
    ShellPort::install(&chinese);
    for (bool menuSet : { false, true }) {
        SCOPED_TRACE(menuSet ? "a start menu set" : "no start menu set");
        GameSetting::sharedGameSetting()->setElectricBusinessEnable(0);
        auto* menu = static_cast<StartMenuLayerBase*>(StartMenuLayerBase::create());
        menu->init();
        screen()->addChild(menu);
        menu->release();
        ASSERT_EQ(menu->getLotteryItem(), nullptr);
        // The lottery is switched on while the screen is open.
        GameSetting::sharedGameSetting()->setElectricBusinessEnable(1);
        HowToPlayLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        layer->setStartMenu(menuSet ? menu : nullptr);
        EXPECT_EQ(layer->getStartMenu(), menuSet ? menu : nullptr);
        layer->keyBackClicked();
        EXPECT_EQ(menu->getLotteryItem() != nullptr, menuSet);
        menu->removeFromParentAndCleanup(true);
    }
    GameSetting::sharedGameSetting()->setElectricBusinessEnable(0);
    ShellPort::install(&shell);
}
