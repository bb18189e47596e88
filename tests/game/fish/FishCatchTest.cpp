// A fish's own catch: the chance a net gives it, the roll counter that makes
// a new player's first rolls certain, the capture paying the seat that took
// it, and the coins flying from its marker points once it has died.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/FrameClock.h"
#include "framework/pools/QNReusablePool.h"
#include "game/ActorGroups.h"
#include "game/actors/GoldPrizeActorBase.h"
#include "game/player/MoneyBands.h"
#include "game/weapons/FishNetActor.h"
#include "tests/game/fish/FishFixture.h"

using namespace engine2d;

namespace {

// Draws of a fixed sequence, in order; after it, the count of draws (the
// protected values draw until their cells differ, so the rest must vary).
std::vector<int> g_fixedDraws;
// Tests a fish's own net catch: the chance catchChance derives from the GameSetting tables, the
// catch counter that makes early rolls certain, and the roll that tryNetCatch and collidesWith
// make against GameRandom. They also cover the credit a capture gives its seat, the coins paid
// only after the death animation, chests, the tutorial and fight-seat rules, level-up reports,
// money bands, confusion nets and pool reuse. drawFrom points GameRandom at fixedDraw, so each
// roll is a number the test chose. roundTables overwrites the shared GameSetting tables, so SetUp
// saves them and TearDown restores them for later tests. g_fixedDrawn is the next draw's index and
// also the count of draws made, which the puffer case checks.
size_t g_fixedDrawn = 0;

// For example, after drawFrom({ 9999 }) the first call returns 9999, the second 1 and the third 2,
// so values past the list never repeat.
int fixedDraw()
{
    const int value
        = g_fixedDrawn < g_fixedDraws.size() ? g_fixedDraws[g_fixedDrawn] : static_cast<int>(g_fixedDrawn);
    ++g_fixedDrawn;
    return value;
}

// An effect node that counts how many of it are alive.
class Effect : public CCNode {
public:
    Effect() { ++alive; }
    ~Effect() override { --alive; }
    // Rises in the constructor and falls in the destructor, so a count of 0 means every Effect was
    // destroyed.
    static inline int alive = 0;
};

// Resets the index as well as the list, so each call restarts the sequence from its first value.
void drawFrom(const std::vector<int>& draws)
{
    g_fixedDraws = draws;
    g_fixedDrawn = 0;
    GameRandom::setSource(fixedDraw);
}

class FishCatchTest : public velorin_test::FishTest {
protected:
    void SetUp() override
    {
        FishTest::SetUp();
        writeSprite("bullet", velorin_test::boxSprite({ { -20, -20, 40, 40 } }));
        const std::string image = readFile(bundle.path() + "/sheet.png");
        // prizenum.png and prizesign1.png get the sheet's image bytes.
        bundle.write("prizenum.png", image);
        bundle.write("prizesign1.png", image);
        createActorPool("FishNetActor");
        createActorPool("GoldPrizeActor");
        GameSetting* g = GameSetting::sharedGameSetting();
        // Copies of every table roundTables overwrites, restored in TearDown before the base
        // fixture's teardown.
        saved = { g->fishBaseValue, g->levelPercentA, g->levelPercentB, g->levelPercentC, g->kindPercent,
            g->kindPartPercent, g->levelKindPercent };
        player = PlayerActor::sharedPlayerActor();
        // Past the tutorial, so captures credit this player; the tutorial tests turn it back off.
        player->setTutorialPlayed(true);
        player->money().setInt(1000);
    }

    void TearDown() override
    {
        GameSetting* g = GameSetting::sharedGameSetting();
        g->fishBaseValue = saved.base;
        g->levelPercentA = saved.a;
        g->levelPercentB = saved.b;
        g->levelPercentC = saved.c;
        g->kindPercent = saved.kind;
        g->kindPartPercent = saved.part;
        g->levelKindPercent = saved.stage;
        FishTest::TearDown();
    }

    // Round tables: base 1000 for every kind, net power 50, every other
    // percentage 100, so that a calm ordinary roll is worth 500.
    void roundTables()
    {
        // The 13-entry tables hold one value per fish kind and the 7-entry ones one per net-level
        // column; the "level 10 uses column 6" case relies on the last of these.
        GameSetting* g = GameSetting::sharedGameSetting();
        g->fishBaseValue.assign(13, 1000);
        g->levelPercentA.assign(7, 100);
        g->levelPercentB.assign(7, 50);
        g->levelPercentC.assign(7, 100);
        g->kindPercent.assign(13, 100);
        g->kindPartPercent.assign(13, std::vector<int>(5, 100));
        g->levelKindPercent.assign(7, std::vector<int>(13, 50));
    }

    FishNetActorBase* net(int seat = 4, const CCPoint& at = CCPoint(200, 150))
    {
        // Spawned by default at the same point the tests place their fish, so the net overlaps it;
        // a null spawn skips setSeat.
        auto* made = spawn<FishNetActorBase>("FishNetActor", at);
        if (made) {
            made->setSeat(seat);
        }
        return made;
    }

    // Ticks until the fish has left play; the ticks taken, or -1.
    int ticksUntilGone(BaseFishActor* fish, int limit = 120)
    {
        for (int i = 1; i <= limit; ++i) {
            tick();
            // Done once the fish's class pool has nothing in use, which assumes it is the only
            // fish of its class in play.
            if (actorPool(fish->definitionName())->getUsedObjects()->count() == 0) {
                return i;
            }
        }
        return -1;
    }

    // One member per table roundTables overwrites.
    struct Saved {
        std::vector<int> base, a, b, c, kind;
        std::vector<std::vector<int>> part, stage;
    } saved;
    PlayerActorBase* player = nullptr;
};

TEST_F(FishCatchTest, TheOwnChanceFollowsNetLevelEnergyStageAndShell)
{
    roundTables();
    GameSetting* g = GameSetting::sharedGameSetting();
    struct Case {
        const char* what;
        int level, energy, netType, multiplier, money;
        float scale;
        // The chance before the level and difficulty factors (which an
        // enhanced-shell net skips).
        float m;
    };
    const Case cases[] = {
        { "calm", 1, 100, 0, 1, 1000, 1.0f, 500 },
        { "half energy", 1, 50, 0, 1, 1000, 1.0f, 250 },
        { "level 10 uses column 6", 10, 100, 0, 1, 1000, 1.0f, 500 },
        { "poor player", 1, 100, 0, 1, 29, 1.0f, 500 },
        { "enhanced shell", 1, 100, 2, 1, 1000, 2.5f, 1250 },
        // 500 x 50% x (1.1 - 100^0.2 / 15)
        { "double-coin stage", 1, 100, 2, 2, 100, 1.0f, 233.13f },
        { "double-coin stage, rich", 1, 100, 2, 2, 200000, 1.0f, 175 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.multiplier = c.multiplier;
        player->money().setInt(c.money);
        BaseFishActor* fish = swimmer("SharkActor", CCPoint(200, 150));
        ASSERT_NE(fish, nullptr);
        fish->setHitPart(0);
        FishNetActorBase* n = net();
        ASSERT_NE(n, nullptr);
        n->setLevel(c.level);
        n->setEnergy(c.energy);
        n->setNetType(c.netType);
        n->setNetScale(c.scale);
        // Past the friendly rolls.
        g->setCatchCounter(100);
        int expected = static_cast<int>(c.m);
        // Enhanced-shell nets (type 2) keep m as it is. Other nets scale m by the level factor,
        // passed through x10000 / 10000, and then by 1.2 when money is under 30, otherwise by the
        // difficulty factor.
        if (c.netType != 2) {
            float u = c.m * (g->getLevelFactor() * 10000) / 10000;
            u *= c.money < 30 ? 1.2f : g->getDifficultyFactor();
            expected = static_cast<int>(u);
        }
        EXPECT_EQ(fish->catchChance(n), expected);
        // An ordinary net advances the counter by one, while an enhanced-shell net leaves it
        // alone.
        EXPECT_EQ(g->getCatchCounter(), c.netType == 2 ? 100 : 101);
        fish->deactivate();
        n->deactivate();
    }
}

TEST_F(FishCatchTest, ANewPlayersFirstRollsAreCertainAsTheCounterSays)
{
    roundTables();
    GameSetting::sharedGameSetting()->setCatchCounter(0);
    BaseFishActor* fish = swimmer("SharkActor", CCPoint(200, 150));
    FishNetActorBase* n = net();
    ASSERT_TRUE(fish && n);
    fish->setHitPart(0);
    std::vector<int> certain;
    // With the counter starting at 0, each call advances it once, so the certain list gives the
    // counts whose chance came back as 10000, the whole scale.
    for (int count = 1; count <= 14; ++count) {
        if (fish->catchChance(n) == 10000) {
            certain.push_back(count);
        }
    }
    EXPECT_EQ(certain, (std::vector<int> { 1, 2, 3, 5, 7, 9, 11 }));
}

TEST_F(FishCatchTest, RollsCaptureBelowTheChanceAndNeverAnInflatedPuffer)
{
    roundTables();
    GameSetting* g = GameSetting::sharedGameSetting();
    g->setCatchCounter(0);
    // 9999 is below only a certain chance.
    drawFrom({ 9999 });
    BaseFishActor* first = swimmer("SharkActor", CCPoint(200, 150));
    ASSERT_NE(first, nullptr);
    first->setHitPart(0);
    EXPECT_TRUE(first->collidesWith(net()));
    EXPECT_FALSE(first->isAlive());

    // Counts 2 and 3 are certain; count 4 is not.
    g->setCatchCounter(3);
    drawFrom({ 9999 });
    BaseFishActor* second = swimmer("SharkActor", CCPoint(200, 150));
    second->setHitPart(0);
    EXPECT_FALSE(second->collidesWith(net()));
    EXPECT_TRUE(second->isAlive());

    // A chest fish whose hit points are spent is caught whatever the draw.
    second->setHitPoints(-1);
    drawFrom({ 9999 });
    EXPECT_TRUE(second->tryNetCatch(net()));

    // An inflated puffer draws but does not roll: the counter stays.
    BaseFishActor* puffer = swimmer("PufferActor", CCPoint(200, 150));
    puffer->scare();
    g->setCatchCounter(0);
    // A draw of 0 would capture anything, yet the inflated puffer escapes after one draw with the
    // counter unchanged.
    drawFrom({ 0 });
    EXPECT_FALSE(puffer->tryNetCatch(net()));
    EXPECT_EQ(g->getCatchCounter(), 0);
    EXPECT_EQ(g_fixedDrawn, 1u);
    EXPECT_TRUE(puffer->isAlive());
}

TEST_F(FishCatchTest, ACaptureCreditsTheMainPlayerAndPaysCoinsFromEveryMarkerPoint)
{
    // A stage multiplier of 2, which the pop-up applies but the recorded credit does not.
    session.multiplier = 2;
    drawFrom({ 0 });
    BaseFishActor* shark = swimmer("SharkActor", CCPoint(200, 150));
    ASSERT_NE(shark, nullptr);
    const int score = shark->getScore();
    ASSERT_GT(score, 0);
    const int gameScore = player->getGameScore();
    const int experience = player->getExperience();
    // Score, experience, special-catch flag and tally are credited at capture, before the death
    // animation.
    ASSERT_TRUE(shark->collidesWith(net()));
    EXPECT_EQ(shark->getAnimationIndex(), 1);
    EXPECT_EQ(player->getGameScore(), gameScore + score);
    EXPECT_EQ(player->getExperience(), experience + score);
    EXPECT_TRUE(player->getSpecialCatch()) << "a shark sets the player's shark flag";
    auto* tally = dynamic_cast<CCString*>(player->getGameCatches()->objectForKey("SharkActor"));
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->intValue(), 1);
    EXPECT_TRUE(session.catchCoins.empty()) << "the coins wait for the death animation";

    // Two 100 ms entries of the death animation, then the payout and the pool.
    EXPECT_GT(ticksUntilGone(shark), 0);
    EXPECT_FALSE(shark->isAlive());
    // The credit is recorded unmultiplied, and only once the fish has left its pool.
    EXPECT_EQ(session.catchCoins, std::vector<int> { score })
        << "the scene multiplies the credit by the stage";
    CCArray* coins = scene->objectsInGroup(ActorGroups::kGoldPrize);
    ASSERT_EQ(coins->count(), 2u) << "one coin per marker point";
    for (unsigned i = 0; i < coins->count(); ++i) {
        auto* coin = static_cast<GoldPrizeActorBase*>(coins->objectAtIndex(i));
        // With two marker points, each coin carries half the score; an odd score would lose its
        // remainder to integer division.
        EXPECT_EQ(coin->getCoinValue(), score / 2);
        EXPECT_TRUE(coin->isAlive());
        // Aimed at the main player's counter, (384, 0), from 10 points along the fish.
        EXPECT_NEAR(coin->getPosition().x, 210, 0.01f);
    }
    // The pop-up shows the catch as the stage pays it.
    bool shown = false;
    CCArray* children = scene->getMainLayer()->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* label = dynamic_cast<CCLabelAtlas*>(children->objectAtIndex(i))) {
            // For example, a score of 15 at multiplier 2 needs a label reading 30.
            shown = shown || std::string(label->getString()) == std::to_string(score * 2);
        }
    }
    EXPECT_TRUE(shown);
}

TEST_F(FishCatchTest, ACaughtChestFishDropsOneChest)
{
    drawFrom({ 0 });
    BaseFishActor* chest = swimmer("GSharkActor", CCPoint(200, 150));
    ASSERT_NE(chest, nullptr);
    // Variant 1 is the origin recorded for the one chest dropped.
    chest->setChestVariant(1);
    ASSERT_TRUE(chest->collidesWith(net()));
    EXPECT_EQ(fishServices.chestOrigins, std::vector<int> { 1 });
}

TEST_F(FishCatchTest, BeforeTheTutorialACaptureOnlyKillsTheFish)
{
    player->setTutorialPlayed(false);
    drawFrom({ 0 });
    const int gameScore = player->getGameScore();
    BaseFishActor* shark = swimmer("GSharkActor", CCPoint(200, 150));
    ASSERT_TRUE(shark->collidesWith(net()));
    // Before the tutorial nothing is credited and no chest drops, yet the fish still dies and
    // leaves its pool.
    EXPECT_EQ(player->getGameScore(), gameScore);
    EXPECT_TRUE(fishServices.chestOrigins.empty());
    EXPECT_GT(ticksUntilGone(shark), 0);
}

TEST_F(FishCatchTest, TwoPlayerSeatsAreCreditedWithoutTheTutorialOrTheSession)
{
    player->setTutorialPlayed(false);
    drawFrom({ 0 });
    PlayerActorBase* second = PlayerActor::sharedFightPlayer2();
    // The main player is kept in the tutorial to show that a fight seat's credit ignores it.
    second->setTutorialPlayed(true);
    const int experience = second->getExperience();
    const int gameScore = second->getGameScore();
    BaseFishActor* fish = swimmer("LanternActor", CCPoint(200, 150));
    ASSERT_TRUE(fish->collidesWith(net(1)));
    EXPECT_EQ(fish->getOwnerSeat(), 1);
    EXPECT_EQ(second->getExperience(), experience + fish->getScore());
    EXPECT_EQ(second->getGameScore(), gameScore) << "the session score is the main player's";
}

TEST_F(FishCatchTest, LevelUpsReportTheFollowedLevelsTwice)
{
    drawFrom({ 0 });
    struct Case {
        int from;
        size_t events;
    };
    for (const Case& c : { Case { 2, 2 }, Case { 3, 0 } }) {
        SCOPED_TRACE(c.from);
        analytics.events.clear();
        player->setLevel(c.from);
        // One point short of the next level, so the small fish's score is enough to reach it.
        player->setExperience(player->getNextLevelExp() - 1);
        player->money().setInt(10);
        // These give the reported "1" and "2": moneyBand(10) is 1 and highestMoneyBand(999) is 2,
        // as MoneyBandsTest lists.
        player->setHighestMoney(999);
        const int prompts = fishServices.levelUpPrompts;
        BaseFishActor* fish = swimmer("SmallFishActor", CCPoint(200, 150));
        // Restarts the sequence after spawning, so the capture roll draws 0.
        drawFrom({ 0 });
        ASSERT_TRUE(fish->collidesWith(net()));
        EXPECT_EQ(player->getLevel(), c.from + 1);
        EXPECT_EQ(fishServices.levelUpPrompts, prompts + 1);
        ASSERT_EQ(analytics.events.size(), c.events);
        // From level 2 two events arrive, a screen event without parameters followed by one with
        // them; from level 3 there are none.
        if (c.events) {
            EXPECT_EQ(analytics.events[0].first, "Level{3}Reached Screen");
            EXPECT_TRUE(analytics.events[0].second.empty());
            auto& parameters = analytics.events[1].second;
            EXPECT_EQ(parameters.at("playerLevel"), "3");
            EXPECT_EQ(parameters.at("playerCurMoney"), "1");
            EXPECT_EQ(parameters.at("hightestPlayerMoney"), "2");
            EXPECT_EQ(parameters.count("GainMoneyEx/TotalConsume"), 1u);
        }
        fish->deactivate();
    }
}

TEST(MoneyBandsTest, BandEdges)
{
    // Each pair is coins and expected band; the edges show 10 is still band 1 and 11 is band 2,
    // with anything below 0 in band 0.
    const std::pair<int, int> bands[] = { { -1, 0 }, { 0, 1 }, { 10, 1 }, { 11, 2 }, { 99, 2 }, { 100, 3 },
        { 1999, 4 }, { 2000, 5 }, { 19999, 6 }, { 49999, 7 }, { 199999, 8 }, { 499999, 9 }, { 500000, 10 } };
    for (auto [coins, band] : bands) {
        EXPECT_EQ(moneyBand(coins), band) << coins;
    }
    // The highest-money bands jump from 2 at 999 to 4 at 1000, skipping 3.
    const std::pair<int, int> highest[] = { { -5, 0 }, { 199, 0 }, { 200, 1 }, { 999, 2 }, { 1000, 4 },
        { 1999, 4 }, { 2000, 5 }, { 500000, 10 } };
    for (auto [coins, band] : highest) {
        EXPECT_EQ(highestMoneyBand(coins), band) << coins;
    }
}

TEST_F(FishCatchTest, AConfusionNetPoisonsTheFishItMissesOnce)
{
    roundTables();
    GameSetting::sharedGameSetting()->setCatchCounter(100);
    // Counter 100 and two draws of 9999, so both rolls by the confusion net miss.
    drawFrom({ 9999, 9999 });
    BaseFishActor* fish = swimmer("BreamActor", CCPoint(200, 150));
    FishNetActorBase* poison = net();
    fishServices.poisonNet = poison;
    FishNetActorBase* confusion = net();
    confusion->setNetType(FishNetActorBase::kConfusionNet);
    EXPECT_FALSE(fish->tryNetCatch(confusion));
    EXPECT_FALSE(fish->tryNetCatch(confusion));
    // Two misses open only one poison net, the one fishServices supplies.
    EXPECT_EQ(fishServices.poisonNetsAt.size(), 1u);
    EXPECT_EQ(fish->getPoisonNet(), poison);
    // The fish's own poison net never catches it.
    drawFrom({ 0 });
    // A draw of 0 catches with any net but this fish's own poison net.
    EXPECT_FALSE(fish->tryNetCatch(poison));
    // Leaving play takes the poison net with it.
    fish->deactivate();
    // Leaving play clears the fish's poison net and deactivates that net.
    EXPECT_EQ(fish->getPoisonNet(), nullptr);
    EXPECT_FALSE(poison->isAlive());
}

TEST_F(FishCatchTest, APoolOfFishGoesRoundFiftyTimesWithoutLeaking)
{
    drawFrom({ 0 });
    for (int round = 0; round < 50; ++round) {
        BaseFishActor* fish = swimmer("AmphiprionActor", CCPoint(200, 150));
        ASSERT_NE(fish, nullptr);
        auto* effect = new Effect();
        fish->attachEffect(effect);
        // After the release the fish's attachment holds the only reference, so the effect dies
        // with the fish's reuse.
        effect->release();
        swim(fish, 2);
        // Even rounds end by capture and the death animation, odd rounds by plain deactivation,
        // and each must free the effect.
        if (round % 2 == 0) {
            fish->setHitPart(0);
            drawFrom({ 0 });
            ASSERT_TRUE(fish->collidesWith(net()));
            ASSERT_GT(ticksUntilGone(fish), 0);
        } else {
            fish->deactivate();
        }
        // Drains the autorelease pool, so anything still counted as alive afterwards has leaked.
        CCPoolManager::sharedPoolManager()->pop();
        EXPECT_EQ(Effect::alive, 0) << "round " << round;
    }
    QNReusablePool* pool = actorPool("AmphiprionActor");
    EXPECT_EQ(pool->getUsedObjects()->count(), 0u);
    // One free object and none in use: the pool handed out the same fish every round.
    EXPECT_EQ(pool->getFreeObjects()->count(), 1u) << "the same fish served every round";
    EXPECT_EQ(scene->objectsInGroup(ActorGroups::kFish)->count(), 0u);
}

} // namespace
