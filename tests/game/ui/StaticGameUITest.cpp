// The prize pop-ups: a pop-up shows the amount the stage pays, a row of
// them shares a total, and a row of coins shares a total the scene credits
// at once with the sound or banner its size calls for.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ActorGroups.h"
#include "game/actors/GoldPrizeActorBase.h"
#include "game/ui/StaticGameUI.h"
#include "tests/game/fish/SpecialFishFixture.h"

using namespace engine2d;

namespace {

class StaticGameUITest : public velorin_test::SpecialFishTest {
protected:
    // The amounts the pop-ups in the scene's main layer show, left to right.
    std::vector<std::string> popUps()
    {
        // Each pop-up is paired with its x so that sorting the pairs orders the texts left to
        // right, with ties broken by the text itself.
        std::vector<std::pair<float, std::string>> shown;
        CCArray* children = scene->getMainLayer()->getChildren();
        // The null check lets a main layer with no children give an empty list rather than be
        // dereferenced.
        for (unsigned i = 0; children && i < children->count(); ++i) {
            // Only atlas labels count as pop-ups, so every other node the scene keeps in its main
            // layer is skipped.
            if (auto* label = dynamic_cast<CCLabelAtlas*>(children->objectAtIndex(i))) {
                shown.emplace_back(label->getPosition().x, label->getString());
            }
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> texts;
        for (const auto& [x, text] : shown) {
            texts.push_back(text);
        }
        return texts;
    }
};

TEST_F(StaticGameUITest, PopUpsShowWhatTheStagePaysAndShareATotal)
{
    // With the stage multiplier at 2, the single pop-up for 15 must read 2 × 15 = "30".
    playing.multiplier = 2;
    StaticGameUI::showPrizeNumber(15, CCPoint(100, 100), scene);
    EXPECT_EQ(popUps(), std::vector<std::string> { "30" });
    // 120 ticks is long enough for a pop-up to fade and leave the layer, so the next check starts
    // from an empty row.
    ticks(120);
    EXPECT_TRUE(popUps().empty()) << "pop-ups go when they have faded";

    StaticGameUI::showPrizeNumbers(10, 3, scene);
    // The multiplier is still 2, yet the row sums to 10: the total is split as 3, 3 and 4 without
    // being multiplied. Because the list is sorted by x, the larger share is the rightmost pop-up.
    EXPECT_EQ(popUps(), (std::vector<std::string> { "3", "3", "4" }));
    ticks(120);
    StaticGameUI::showPrizeNumbers(10, 0, scene);
    StaticGameUI::showPrizeNumbers(10, -2, scene);
    // Both a count of 0 and a negative count must leave the layer empty, and neither call may
    // fail.
    EXPECT_TRUE(popUps().empty()) << "fewer than one pop-up shows nothing";
}

TEST_F(StaticGameUITest, PrizeCoinsShareTheTotalTheSceneCredits)
{
    struct Case {
        int total, n;
        int coinValue;
        const char* sound; // null: the banner instead
    };
    // The coin value is the total divided by the count and truncated: 79 / 2 gives 39 and 500 / 3
    // gives 166. The scene still credits the whole total once. The case alone decides whether the
    // credit plays a sound or shows the banner: 80 over 4 and 500 over 3 show the banner.
    const Case cases[] = {
        { 79, 2, 39, "bgm_coin_02.mp3" },
        { 20, 3, 6, "bgm_coin_02.mp3" },
        { 19, 1, 19, "bgm_coin_01.mp3" },
        { 80, 4, 20, nullptr },
        { 500, 3, 166, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " over " + std::to_string(c.n));
        // These records are cleared for each case, so each case's expectations see only what its
        // own call credited, played or showed.
        playing.catchCoins.clear();
        session.sounds.clear();
        bannerServices.banners.clear();
        StaticGameUI::addGoldPrizeCoins(c.total, c.n, scene);
        CCArray* coins = scene->objectsInGroup(ActorGroups::kGoldPrize);
        ASSERT_EQ(coins->count(), static_cast<unsigned>(c.n));
        const CCRect visible = VisibleRect::getVisibleRect();
        std::vector<float> xs;
        for (unsigned i = 0; i < coins->count(); ++i) {
            auto* coin = static_cast<GoldPrizeActorBase*>(coins->objectAtIndex(i));
            EXPECT_EQ(coin->getCoinValue(), c.coinValue);
            EXPECT_FALSE(coin->getSprite()->isPlaying()) << "the coins start still";
            // Every coin sits halfway up to the top of the visible area.
            EXPECT_FLOAT_EQ(coin->getPosition().y, VisibleRect::top().y / 2);
            xs.push_back(coin->getPosition().x);
            // Deactivating each coin keeps the next case's group count to that case's own coins.
            coin->deactivate();
        }
        std::sort(xs.begin(), xs.end());
        // The coins divide the visible width into n + 1 equal gaps. For 2 coins they sit at 1/3
        // and 2/3 of the width from its left edge.
        for (int i = 1; i <= c.n; ++i) {
            EXPECT_FLOAT_EQ(xs[i - 1], visible.origin.x + visible.size.width * i / (c.n + 1));
        }
        EXPECT_EQ(playing.catchCoins, std::vector<int> { c.total });
        if (c.sound) {
            EXPECT_EQ(session.sounds, std::vector<std::string> { c.sound });
            EXPECT_TRUE(bannerServices.banners.empty());
        } else {
            EXPECT_TRUE(session.sounds.empty());
            ASSERT_EQ(bannerServices.banners.size(), 1u);
            // A single banner is shown at (512, 600).
            EXPECT_FLOAT_EQ(bannerServices.banners[0].x, 512);
            EXPECT_FLOAT_EQ(bannerServices.banners[0].y, 600);
        }
    }
}

TEST_F(StaticGameUITest, FewerThanOneCoinPaysNothing)
{
    for (int n : { 0, -1 }) {
        StaticGameUI::addGoldPrizeCoins(50, n, scene);
    }
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kGoldPrize)->count(), 0u);
    EXPECT_TRUE(playing.catchCoins.empty());
    EXPECT_TRUE(session.sounds.empty());
}

} // namespace
