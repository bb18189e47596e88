// Coins and chests played on the fixed clock: a coin's flight, the small
// chest's flight to the centre, and scripted chest rounds that must credit
// the drawn reward exactly once however the round ends.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/ParticleWriter.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/actors/ChestActorBase.h"
#include "game/actors/GoldPrizeActorBase.h"
#include "game/actors/MaxChestActorBase.h"
#include "game/settings/SettingsAPI.h"
#include "tests/game/actors/ActorFixture.h"
#include "tests/support/FrameSheet.h"

using namespace engine2d;

namespace {

class PrizeFlightTest : public velorin_test::ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        writeSprite("coin", velorin_test::boxSprite({}));
        // The chest sprite is a timed sprite with two 100 ms entries.
        writeSprite("chest", velorin_test::timedSprite({ 100, 100 }, true));
        std::string image = readFile(bundle.path() + "/sheet.png");
        // Both frame sheets and every icon reuse the bundle's sheet.png picture; only the frame
        // names listed in each plist differ.
        bundle.write("FlyingBook.plist",
            velorin_test::frameSheet(
                { "fb0000.png", "fb0001.png", "fb0002.png", "fb0003.png", "fb0004.png", "fb0005.png" }));
        bundle.write("FlyingBook.png", image);
        bundle.write("BaoXiangLight.plist",
            velorin_test::frameSheet({ "boxlinght_01.png", "boxlinght_02.png", "boxlinght_03.png",
                "boxlinght_04.png", "boxlinght_05.png" }));
        bundle.write("BaoXiangLight.png", image);
        for (const char* icon : { "EXP.png", "button_prop_Laser.png", "actor_bullet2_06.png", "prizenum.png",
                 "prizesign1.png", "jiangli_jiangpin_05.png" }) {
            bundle.write(icon, image);
        }
        // One particle description with sheet.png as its texture is written under both effect
        // names. A failed write aborts SetUp.
        assets::ParticleDescription sparks;
        sparks.textureFileName = "sheet.png";
        for (const char* effect : { "kaibaoxiang02.plist", "goldlizi.plist" }) {
            ASSERT_TRUE(assets::writeParticleDescription(bundle.path() + "/" + effect, sparks));
        }
        // A pool for coins is created before any coin is spawned.
        createActorPool("GoldPrizeActor");

        runCoinPass();

        // A fresh layer is handed to the session; childCount(layer) then shows whether reward
        // nodes were left behind.
        layer = CCLayer::create();
        scene->getCCScene()->addChild(layer);
        session.layer = layer;
        player = PlayerActorBase::sharedPlayerActor();
    }

    void TearDown() override
    {
        // Rewards still in flight are paid before teardown, so no round carries over into the next
        // test.
        MaxChestActorBase::payRewardsInFlight();
        // Purging the frame cache keeps sheets loaded by one test from appearing loaded in the
        // next, which the sheet-release test depends on.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        ActorTest::TearDown();
    }

    // A row of five big chests with one reward each; only the chest at
    // slot 2 can be drawn.
    std::vector<MaxChestActorBase*> layOutChests(const std::string& drawnName, int drawnAmount)
    {
        std::vector<MaxChestActorBase*> chests;
        const char* names[] = { "Gold", "Exp", "Laser", "ToxicWeapon", "Gold" };
        for (int slot = 0; slot < 5; ++slot) {
            // The chests stand at x 80, 160, 240, 320 and 400, all at y 180.
            auto* chest = spawn<MaxChestActorBase>("MaxChestActor", CCPoint(80.0f * (slot + 1), 180));
            chest->setSlotIndex(slot);
            chest->setRewardName(slot == 2 ? drawnName.c_str() : names[slot]);
            chest->setRewardAmount(slot == 2 ? drawnAmount : 1000);
            // Only slot 2 has a non-zero weight, so drawPrize always returns slot 2's name and
            // amount.
            chest->setRewardWeight(slot == 2 ? 5 : 0);
            chests.push_back(chest);
        }
        return chests;
    }

    // The round's pick: the chosen chest takes the drawn prize, the others
    // leave, and the chosen one shows its reward.
    MaxChestActorBase* pick(const std::vector<MaxChestActorBase*>& chests, int chosen)
    {
        // The draw runs over every big chest in play, not only over the chosen one.
        MaxChestActorBase::Prize prize
            = MaxChestActorBase::drawPrize(scene->objectsInGroup(ActorGroups::kMaxChest));
        // The chosen chest takes the drawn prize in place of its own. pick(..., 3), for example,
        // opens slot 3 carrying slot 2's reward.
        MaxChestActorBase* opened = chests[chosen];
        opened->setOpened(true);
        opened->setRewardAmount(prize.amount);
        opened->setRewardName(prize.name.c_str());
        for (MaxChestActorBase* chest : chests) {
            if (chest != opened) {
                // The other chests are deactivated before showReward, so only the opened one
                // remains to fly its reward.
                chest->deactivate();
            }
        }
        opened->showReward();
        return opened;
    }

    // What the player holds of each reward.
    struct Holdings {
        int money, credited, experience, laser, toxicFog;
        // The defaulted comparison lets whole holdings be compared with EXPECT_EQ.
        bool operator==(const Holdings&) const = default;
    };
    Holdings holdings()
    {
        // Laser is read from the integer setting LaserNum, defaulting to 0, not from the player.
        return { player->money(), player->getCreditedCoins(), player->getExperience(),
            getIntegerSetting("LaserNum", 0), player->toxicFogShells() };
    }
    // Gives the expected holdings after one credit. Gold raises both money and credited coins; an
    // unknown name changes nothing.
    static Holdings plus(Holdings h, const std::string& name, int amount)
    {
        if (name == "Gold") {
            h.money += amount;
            h.credited += amount;
        } else if (name == "Exp") {
            h.experience += amount;
        } else if (name == "Laser") {
            h.laser += amount;
        } else if (name == "ToxicWeapon") {
            h.toxicFog += amount;
        }
        return h;
    }

    static unsigned childCount(CCNode* node)
    {
        // getChildren can be null when a node has no children, which counts as 0.
        return node->getChildren() ? node->getChildren()->count() : 0;
    }

    int bigChestsInPlay() { return static_cast<int>(scene->objectsInGroup(ActorGroups::kMaxChest)->count()); }

    CCLayer* layer = nullptr;
    PlayerActorBase* player = nullptr;
};

TEST_F(PrizeFlightTest, CoinPassesItsEndPointAfterTheFlightTimeAndFliesOn)
{
    auto* coin = spawn<GoldPrizeActorBase>("GoldPrizeActor", CCPoint(100, 100));
    ASSERT_NE(coin, nullptr);
    CCParticleSystem* trail = CCParticleSystemQuad::particleWithFile("goldlizi.plist");
    ASSERT_NE(trail, nullptr);
    scene->getCCScene()->addChild(trail, 10);
    coin->setTrail(trail);
    // The path spans (300, 150), length sqrt(112500) = 335.41. The speed is that length over a 1.5
    // s flight, and the trail angle is 270 - atan2(300, 150) = 206.57 degrees.
    coin->setPath(CCPoint(100, 100), CCPoint(400, 250));
    // Emitted against the flight: 270 - atan2(x, y) in degrees.
    EXPECT_NEAR(trail->getAngle(), 270 - 63.4349f, 0.01f);
    EXPECT_NEAR(coin->getSpeed(), 335.41f / 1.5f, 0.01f);
    // The prize pass starts with the next frame of the scene's timer.
    int idle = 0;
    // Waits at most three ticks for the first move, so an idle start of two ticks still passes.
    while (coin->getPosition().x == 100 && idle < 3) {
        tick();
        ++idle;
    }
    EXPECT_LE(idle, 2);
    // 90 frames of 1/60 s from the start.
    ticks(89);
    EXPECT_NEAR(coin->getPosition().x, 400, 0.05f);
    EXPECT_NEAR(coin->getPosition().y, 250, 0.05f);
    EXPECT_NEAR(trail->getPosition().x, 400, 0.05f);
    EXPECT_TRUE(coin->isAlive());
    // On past the end and off the screen at x 480: out of play.
    ticks(24);
    EXPECT_FALSE(coin->isAlive());
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kGoldPrize)->count(), 0u);
    // Leaving play removes the trail from its parent and clears the coin's pointer to it.
    EXPECT_EQ(trail->getParent(), nullptr);
    EXPECT_EQ(coin->getTrail(), nullptr);

    // Start and end equal: no speed, no direction, it stays.
    auto* still = spawn<GoldPrizeActorBase>("GoldPrizeActor", CCPoint(50, 50));
    // A zero-length path gives speed 0, and the coin is still alive 120 ticks later.
    still->setPath(CCPoint(50, 50), CCPoint(50, 50));
    ticks(120);
    EXPECT_EQ(still->getSpeed(), 0);
    EXPECT_TRUE(still->isAlive());
}

TEST_F(PrizeFlightTest, SmallChestFliesToTheCentreThenTheBigChestsAreLaidOut)
{
    auto* chest = spawn<ChestActorBase>("ChestActor", CCPoint(100, 60));
    ASSERT_NE(chest, nullptr);
    // The small chest's sprite is hidden when spawned.
    EXPECT_FALSE(chest->getSpriteNode()->isVisible());
    EXPECT_EQ(chest->getGroup(), ActorGroups::kChest);
    EXPECT_EQ(chest->getActorType(), 7);
    CCRect touch = chest->boundingRect();
    EXPECT_EQ(touch.origin.x, 32);
    EXPECT_EQ(touch.size.height, 116);
    chest->flyToCentre();
    // Nothing is laid out after 55 ticks; by 65 ticks the row has been laid out exactly once and
    // the chest has left play.
    ticks(55);
    EXPECT_EQ(session.bigChestLayouts, 0);
    ticks(10);
    EXPECT_EQ(session.bigChestLayouts, 1);
    EXPECT_FALSE(chest->isAlive());
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kChest)->count(), 0u);

    // The reward operations belong to the big chest.
    chest->addScoreNumber();
    EXPECT_TRUE(lastReportIs("addScoreNumber"));
}

TEST_F(PrizeFlightTest, PreviewsAndTheGoButtonOfTheLaidOutRow)
{
    std::vector<MaxChestActorBase*> chests = layOutChests("Exp", 40);
    for (MaxChestActorBase* chest : chests) {
        // Every chest in the row flies, yet after 65 ticks there is one go button.
        chest->flyToCentre();
    }
    ticks(65);
    EXPECT_EQ(session.goButtons, 1);
    // A label with its sign and an icon for each chest.
    EXPECT_EQ(childCount(layer), 10u);
    EXPECT_NEAR(chests[4]->syncPosition().x, 400, 0.01f);
}

TEST_F(PrizeFlightTest, ScriptedRoundsCreditTheDrawnRewardOnceAtTheEndOfTheFlight)
{
    // Tick counts per round: the first must still find nothing credited, the second must find the
    // credit done.
    struct Round {
        std::string name;
        int amount;
        int ticksBefore; // still in flight
        int ticksAfter; // credited by then
    };
    // The book and the icons fly 1 s; the last gold coin leaves the screen
    // about 0.5 + 1.5 s after the reward is shown.
    const Round rounds[] = { { "Exp", 40, 55, 10 }, { "Laser", 3, 55, 10 }, { "ToxicWeapon", 2, 55, 10 },
        { "Gold", 50, 100, 40 }, { "Gold", 250, 100, 40 } };
    for (const Round& round : rounds) {
        Holdings before = holdings();
        // Slot 3 is opened while the draw always yields slot 2's reward.
        MaxChestActorBase* opened = pick(layOutChests(round.name, round.amount), 3);
        EXPECT_TRUE(opened->isRewardPending()) << round.name;
        ticks(round.ticksBefore);
        // A reward credited before its flight ends would fail here.
        EXPECT_EQ(holdings(), before) << round.name << " is credited before its flight ends";
        ticks(round.ticksAfter);
        EXPECT_EQ(holdings(), plus(before, round.name, round.amount)) << round.name;
        // When the round is over, no big chest is in play and the layer has no reward nodes.
        EXPECT_EQ(bigChestsInPlay(), 0) << round.name;
        EXPECT_EQ(childCount(layer), 0u) << round.name << " leaves reward nodes behind";
        // 120 more ticks catch a second credit.
        ticks(120);
        EXPECT_EQ(holdings(), plus(before, round.name, round.amount)) << round.name << " is credited twice";
    }
    // One ad event per round in round order: 4 for Exp, 5 for Laser, 6 for ToxicWeapon and 3 for
    // each Gold round.
    EXPECT_EQ(session.adEvents, (std::vector<int> { 4, 5, 6, 3, 3 }));
    // The pop-up shows what is credited, whatever the stage multiplier.
    EXPECT_EQ(session.prizeNumbers, (std::vector<int> { 50, 250 }));
    // The chest coins carry no coins of their own.
    for (int coins : session.catchCoins) {
        // Coins flown from a chest report no catch coins.
        EXPECT_EQ(coins, 0);
    }
    // No assertion was raised by the game code during any round.
    EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();
}

TEST_F(PrizeFlightTest, RewardIsCreditedOnceWhenTheRoundIsCutShort)
{
    // The multiplier is 3, yet every expectation below uses the plain drawn amount.
    session.multiplier = 3;
    enum Cut { ChestLeaves, LastCoinLeaves, SceneEnds };
    struct Case {
        std::string name;
        int amount;
        int ticksBeforeCut;
        Cut cut;
    };
    const Case cases[] = { { "Exp", 40, 30, ChestLeaves }, { "Gold", 120, 10, ChestLeaves },
        { "Gold", 120, 45, LastCoinLeaves }, { "Laser", 3, 30, SceneEnds }, { "Gold", 80, 45, SceneEnds } };
    for (const Case& c : cases) {
        Holdings before = holdings();
        MaxChestActorBase* opened = pick(layOutChests(c.name, c.amount), 1);
        ticks(c.ticksBeforeCut);
        // Nothing may be credited before the cut, or the check after it would prove nothing.
        ASSERT_EQ(holdings(), before) << c.name;
        if (c.cut == ChestLeaves) {
            // The opened chest leaving in mid-flight must pay its reward at once.
            opened->deactivate();
        } else if (c.cut == LastCoinLeaves) {
            CCArray* coins = scene->objectsInGroup(ActorGroups::kGoldPrize);
            // After 45 ticks the Gold round still has coins in flight; all of them are removed
            // together.
            ASSERT_GT(coins->count(), 0u);
            for (unsigned i = 0; i < coins->count(); ++i) {
                static_cast<GoldPrizeActorBase*>(coins->objectAtIndex(i))->deactivate();
            }
        } else {
            // payRewardsInFlight stands for the scene ending with the reward unpaid.
            MaxChestActorBase::payRewardsInFlight();
        }
        // The credit is due immediately at the cut, with no ticks in between.
        EXPECT_EQ(holdings(), plus(before, c.name, c.amount)) << c.name << " cut " << c.cut;
        ticks(200);
        EXPECT_EQ(holdings(), plus(before, c.name, c.amount))
            << c.name << " cut " << c.cut << " credits twice";
        // Whatever is left of the round goes, as the next round needs.
        CCArray* left = scene->objectsInGroup(ActorGroups::kMaxChest);
        for (unsigned i = 0; i < left->count(); ++i) {
            // Removing any chest still in play must not credit again, which the check after the
            // loop confirms.
            static_cast<BaseActorBase*>(left->objectAtIndex(i))->deactivate();
        }
        EXPECT_EQ(holdings(), plus(before, c.name, c.amount)) << c.name;
        EXPECT_EQ(childCount(layer), 0u) << c.name;
    }
}

TEST_F(PrizeFlightTest, UnknownRewardCreditsNothingAndClosesTheRound)
{
    Holdings before = holdings();
    // Gems is not a known reward: holdings stay as they were and no big chest remains in play.
    pick(layOutChests("Gems", 7), 0);
    EXPECT_EQ(bigChestsInPlay(), 0);
    ticks(120);
    EXPECT_EQ(holdings(), before);
}

TEST_F(PrizeFlightTest, DrawFollowsTheWeights)
{
    std::vector<MaxChestActorBase*> chests = layOutChests("Exp", 40);
    // The weights sum to 10, and each chest's amount is its slot index, so the drawn amount names
    // the chest.
    const int weights[] = { 1, 0, 3, 6, 0 };
    for (int i = 0; i < 5; ++i) {
        chests[i]->setRewardWeight(weights[i]);
        chests[i]->setRewardAmount(i);
    }
    CCArray* group = scene->objectsInGroup(ActorGroups::kMaxChest);
    for (unsigned seed = 1; seed < 40; ++seed) {
        GameRandom::seed(seed);
        int r = GameRandom::next() % 10;
        // r 0 picks slot 0, r 1 to 3 picks slot 2 and r 4 to 9 picks slot 3; zero-weight slots are
        // never picked.
        int expected = r < 1 ? 0 : r < 4 ? 2 : 3;
        // Reseeding makes drawPrize see the same first random number as the expectation.
        GameRandom::seed(seed);
        EXPECT_EQ(MaxChestActorBase::drawPrize(group).amount, expected) << "seed " << seed;
    }
    for (MaxChestActorBase* chest : chests) {
        chest->setRewardWeight(0);
    }
    // With every weight at 0, the draw falls back to Gold with amount 0.
    MaxChestActorBase::Prize none = MaxChestActorBase::drawPrize(group);
    EXPECT_EQ(none.name, "Gold");
    EXPECT_EQ(none.amount, 0);
}

TEST_F(PrizeFlightTest, OnlyCoinsAfterARewardLetTheRewardSheetsGo)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("FlyingBook.plist");
    auto* coin = spawn<GoldPrizeActorBase>("GoldPrizeActor", CCPoint(100, 100));
    // A coin leaving before any reward round keeps loaded sheets in the cache.
    coin->deactivate();
    EXPECT_NE(frames->spriteFrameByName("fb0000.png"), nullptr);

    // After a reward round has run for 70 ticks, the next coin to leave drops both reward sheets
    // from the cache.
    pick(layOutChests("Exp", 5), 0);
    ticks(70);
    coin = spawn<GoldPrizeActorBase>("GoldPrizeActor", CCPoint(100, 100));
    coin->deactivate();
    EXPECT_EQ(frames->spriteFrameByName("fb0000.png"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("boxlinght_01.png"), nullptr);
}

} // namespace
