// The chest round on the fixed clock, with seeded draws: where a caught
// chest's drop is queued, the reward rows the big chests take (never the
// same row twice, never past the rows the round reads, never a division by
// an empty sum), and a whole round from the small chest's touch through
// GO, the fifteen swaps and the pick to the single credit of the prize.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/ParticleWriter.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/FrameClock.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/actors/ChestActorBase.h"
#include "game/actors/MaxChestActorBase.h"
#include "game/settings/GameSetting.h"
#include "game/ui/ChestGameLayer.h"
#include "tests/game/actors/ActorFixture.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// The length of one fixed-clock frame, in the unit of ChestGameLayerBase::kSwapInterval; the swap
// check multiplies the frame gap between two swap sounds by it to get a time it can compare with
// that interval.
constexpr float kFrame = static_cast<float>(FrameClock::kRefreshPeriod);

// The game scene's side of the round: its pause and the chest drops.
class RoundPlay : public velorin_test::StandInPlaySession {
public:
    explicit RoundPlay(QNScene* scene)
        : StandInPlaySession(scene)
    {
    }
    // The round only sees this flag: pauseForOverlay sets it and resumeGame clears it, with
    // nothing else touching it.
    bool isPaused() const override { return paused; }
    void pauseForOverlay(const CCPoint&) override { paused = true; }
    void resumeGame() override
    {
        paused = false;
        // Counts every resume, so the full round can check that the pick resumes the game exactly
        // once.
        ++resumes;
    }
    // Records each queued drop in call order; the margin test clears the list before each case and
    // expects exactly one entry.
    void queueChestDrop(const CCPoint& point) override { drops.push_back(point); }

    bool paused = false;
    int resumes = 0;
    std::vector<CCPoint> drops;
};

// The scene's hooks as the game scene installs them: the chests call the
// round's steps; the sounds are noted with the frame they played in.
class RoundServices : public PlaySessionServices {
public:
    // Each hook goes straight to the round the fixture stores, so services.round must be set
    // before install, as SetUp does.
    CCNode* chestGameLayer() override { return round; }
    void spawnBigChests() override { round->spawnBigChests(); }
    void addGoButton() override { round->addGoButton(); }
    void startChestShuffle() override { round->startChestShuffle(); }
    // Records the file with the frame counter run() keeps, and returns kNothingPlayed so no real
    // sound is tracked.
    unsigned int playSoundEffect(const std::string& file) override
    {
        played.push_back({ file, frame });
        return kNothingPlayed;
    }

    struct Sound {
        std::string file;
        int frame;
    };
    // Counts exact name matches; the bool comparison adds 0 or 1 for each recorded sound.
    int count(const std::string& file) const
    {
        int n = 0;
        for (const Sound& sound : played) {
            n += sound.file == file;
        }
        return n;
    }

    ChestGameLayer* round = nullptr;
    std::vector<Sound> played;
    // Advanced by run() before each tick, so a sound's frame is the number of frames run since
    // SetUp, counting the tick that played it.
    int frame = 0;
};

class ChestRoundTest : public velorin_test::ActorTest {
protected:
    void SetUp() override
    {
        // The base setup comes first; then the chest sprite gets three animations, each a copy of
        // the first, and every listed picture gets the bytes of sheet.png.
        ActorTest::SetUp();
        // Three animations: shut, open, standing in the row.
        assets::SpriteFile chest = velorin_test::timedSprite({ 100 }, true);
        chest.animations.push_back(chest.animations.front());
        chest.animations.push_back(chest.animations.front());
        writeSprite("chest", chest);
        writeSprite("coin", velorin_test::boxSprite({}));
        const std::string image = readFile(bundle.path() + "/sheet.png");
        for (const char* picture : { "ui_box_go_bg.png", "ui_box_go_bg2.png", "prizenum.png",
                 "prizesign1.png", "jiangli_jiangpin_05.png", "EXP.png" }) {
            bundle.write(picture, image);
        }
        assets::ParticleDescription sparks;
        sparks.textureFileName = "sheet.png";
        for (const char* effect : { "kaibaoxiang01.plist", "kaibaoxiang02.plist", "goldlizi.plist" }) {
            // A missing particle description would fail setup here rather than during a round.
            ASSERT_TRUE(assets::writeParticleDescription(bundle.path() + "/" + effect, sparks));
        }
        for (const char* pool : { "ChestActor", "MaxChestActor", "GoldPrizeActor" }) {
            createActorPool(pool);
        }
        runCoinPass();
        play = new RoundPlay(scene);
        // The round must exist and be placed in the scene at z 400 before its hooks are installed
        // below.
        round = ChestGameLayer::create();
        ASSERT_NE(round, nullptr);
        round->setGameScene(play);
        scene->getCCScene()->addChild(round, 400);
        services.round = round;
        PlaySessionServices::install(&services);
        // The shared reward table is kept so TearDown can restore it after each test overwrites
        // it.
        savedTable = GameSetting::sharedGameSetting()->chestRewardTable;
        player = PlayerActorBase::sharedPlayerActor();
    }

    void TearDown() override
    {
        // Rewards still in flight are paid before the table is restored, the round removed, the
        // draws reseeded with 1 and the hooks removed, and all of this happens before the session
        // is deleted.
        MaxChestActorBase::payRewardsInFlight();
        GameSetting::sharedGameSetting()->chestRewardTable = savedTable;
        round->removeFromParentAndCleanup(true);
        GameRandom::seed(1);
        PlaySessionServices::install(nullptr);
        delete play;
        ActorTest::TearDown();
    }

    void run(int frames)
    {
        // Ticks one frame at a time so each recorded sound carries the exact frame it played in.
        for (int i = 0; i < frames; ++i) {
            ++services.frame;
            tick();
        }
    }

    // A chest kind whose rows all pay the given reward, row i paying 10 * (i + 1).
    static ChestFishEntry kindOf(int rows, const char* type, int weight = 5)
    {
        // For example, kindOf(3, "Gold") gives three rows paying 10, 20 and 30, each drawn with
        // the given weight.
        ChestFishEntry entry;
        for (int i = 0; i < rows; ++i) {
            entry.rewards.push_back({ weight, 10 * (i + 1), 3, type });
        }
        return entry;
    }

    std::vector<MaxChestActorBase*> bigChests()
    {
        // Keeps the order of the scene's kMaxChest group; the distinct-rows test expects chest t
        // to report slot t in that order.
        std::vector<MaxChestActorBase*> chests;
        CCArray* group = scene->objectsInGroup(ActorGroups::kMaxChest);
        for (unsigned i = 0; i < group->count(); ++i) {
            chests.push_back(dynamic_cast<MaxChestActorBase*>(group->objectAtIndex(i)));
        }
        return chests;
    }

    // Deactivates every big chest and strips the round's children, so the next spawn starts from
    // an empty row and an empty group.
    void clearBigChests()
    {
        for (MaxChestActorBase* chest : bigChests()) {
            chest->deactivate();
        }
        round->removeAllChildrenWithCleanup(true);
    }

    ChestActorBase* dropSmallChest(const CCPoint& at)
    {
        // Null when the ChestActor pool yields no chest; the full round asserts against that.
        auto* chest = spawn<ChestActorBase>("ChestActor", at);
        if (chest) {
            // The sprite is made visible because the round test touches the chest at once, with no
            // spawn animation run.
            chest->getSpriteNode()->setVisible(true);
        }
        return chest;
    }

    RoundPlay* play = nullptr;
    ChestGameLayer* round = nullptr;
    RoundServices services;
    ChestRewardTable savedTable;
    PlayerActorBase* player = nullptr;
};

// Each case checks the single point queued for a caught chest. Points outside the margins are
// pulled in: on a phone (479, 319) becomes (450, 290) and (-40, 300) becomes (30, 290), while
// inside points such as (200, 120) pass unchanged.
TEST_F(ChestRoundTest, ACaughtChestDropsInsideTheFieldMarginsAndKeepsItsKind)
{
    const DeviceProfile saved = deviceProfile();
    const struct {
        bool tablet;
        CCPoint caught, dropped;
    } cases[] = {
        { false, { 0, 0 }, { 30, 30 } },
        { false, { 479, 319 }, { 450, 290 } },
        { false, { 200, 120 }, { 200, 120 } },
        { false, { -40, 300 }, { 30, 290 } },
        { true, { 0, 0 }, { 60, 60 } },
        { true, { 1024, 768 }, { 930, 700 } },
        { true, { 500, 400 }, { 500, 400 } },
    };
    // Pre-incremented in the call, so the cases set kinds 1 to 7, and each check shows that
    // getChestKind follows the latest call.
    int kind = 0;
    for (const auto& c : cases) {
        setDeviceProfile({ c.tablet, 1.0f });
        play->drops.clear();
        round->setChestOrigin(++kind, c.caught);
        ASSERT_EQ(play->drops.size(), 1u);
        EXPECT_EQ(velorin_test::xy(play->drops[0]), velorin_test::xy(c.dropped))
            << c.caught.x << "," << c.caught.y << (c.tablet ? " on a tablet" : "");
        EXPECT_EQ(round->getChestKind(), kind);
    }
    // The device profile is shared, so it is restored for later tests.
    setDeviceProfile(saved);
}

TEST_F(ChestRoundTest, TheFiveBigChestsTakeDistinctRowsFromTheFirstTwelve)
{
    // Rows past the twelfth weigh the most and must never be drawn.
    ChestFishEntry kind = kindOf(12, "Exp");
    // These four rows weigh 100000 and pay 9000 or more as Gold. Any draw past row twelve would
    // show up as a Gold name or as an amount above 120, which is row twelve's 10 * 12.
    for (int i = 0; i < 4; ++i) {
        kind.rewards.push_back({ 100000, 9000 + i, 3, "Gold" });
    }
    // Kind 0 pays Gold only; the origin below picks kind 1, so the Exp name also proves the kind
    // is read from the origin.
    GameSetting::sharedGameSetting()->chestRewardTable = { kindOf(12, "Gold"), kind };
    round->setChestOrigin(1, CCPoint(100, 100));
    for (unsigned seed = 1; seed <= 25; ++seed) {
        GameRandom::seed(seed);
        round->spawnBigChests();
        std::vector<MaxChestActorBase*> chests = bigChests();
        ASSERT_EQ(chests.size(), 5u) << "seed " << seed;
        std::set<int> amounts;
        for (size_t t = 0; t < chests.size(); ++t) {
            EXPECT_EQ(chests[t]->getSlotIndex(), static_cast<int>(t));
            EXPECT_EQ(chests[t]->getRewardName(), "Exp") << "seed " << seed;
            EXPECT_LE(chests[t]->getRewardAmount(), 120) << "seed " << seed;
            EXPECT_EQ(chests[t]->getRewardWeight(), 3);
            // Every row pays a different amount, so five distinct amounts mean five distinct rows.
            amounts.insert(chests[t]->getRewardAmount());
        }
        EXPECT_EQ(amounts.size(), 5u) << "seed " << seed << " shows a row twice";
        clearBigChests();
    }
}

TEST_F(ChestRoundTest, AKindWithTooFewUsableRowsLaysOutEmptyChestsAndPaysNothingFromThem)
{
    // All twelve rows weigh 0; row eight is given weight 4, leaving one usable row.
    ChestFishEntry unweighted = kindOf(12, "Exp", 0);
    unweighted.rewards[7].random = 4;
    ChestFishEntry negative = kindOf(3, "Exp", -5);
    const struct {
        const char* what;
        ChestRewardTable table;
        int kind;
        int filled;
    } cases[] = {
        { "no table", {}, 0, 0 },
        { "a kind past the table", { kindOf(12, "Exp") }, 3, 0 },
        { "a negative kind", { kindOf(12, "Exp") }, -1, 0 },
        { "three rows", { kindOf(3, "Exp") }, 0, 3 },
        { "one weighted row of twelve", { unweighted }, 0, 1 },
        { "negative weights", { negative }, 0, 0 },
    };
    for (const auto& c : cases) {
        GameSetting::sharedGameSetting()->chestRewardTable = c.table;
        round->setChestOrigin(c.kind, CCPoint(100, 100));
        // The log only collects lines written while it is alive; each case expects exactly one
        // line.
        velorin_test::ReportLog log;
        GameRandom::seed(3);
        round->spawnBigChests();
        std::vector<MaxChestActorBase*> chests = bigChests();
        ASSERT_EQ(chests.size(), 5u) << c.what;
        int filled = 0;
        for (MaxChestActorBase* chest : chests) {
            filled += chest->getRewardWeight() > 0;
        }
        EXPECT_EQ(filled, c.filled) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what << "\n" << log.text();
        // The pick draws among the filled chests only.
        const MaxChestActorBase::Prize prize
            = MaxChestActorBase::drawPrize(scene->objectsInGroup(ActorGroups::kMaxChest));
        // With no filled chest the draw pays 0 and names Gold; otherwise it must come from the Exp
        // rows.
        if (c.filled == 0) {
            EXPECT_EQ(prize.amount, 0) << c.what;
            EXPECT_EQ(prize.name, "Gold") << c.what;
        } else {
            EXPECT_EQ(prize.name, "Exp") << c.what;
        }
        clearBigChests();
    }
}

TEST_F(ChestRoundTest, ARoundRunsFromTheSmallChestThroughFifteenSwapsToOnePaidPick)
{
    GameSetting::sharedGameSetting()->chestRewardTable = { kindOf(12, "Gold") };
    round->setChestOrigin(0, CCPoint(100, 60));
    ChestActorBase* small = dropSmallChest(CCPoint(100, 60));
    ASSERT_NE(small, nullptr);
    GameRandom::seed(11);
    const int moneyBefore = player->money();

    // Idle: a touch beside the chest is not the round's.
    EXPECT_FALSE(round->handleTouch(CCPoint(300, 250)));
    EXPECT_EQ(round->getState(), ChestGameLayerBase::kIdle);
    EXPECT_TRUE(round->handleTouch(CCPoint(110, 70)));
    EXPECT_EQ(round->getState(), ChestGameLayerBase::kPresenting);
    EXPECT_TRUE(play->paused);
    EXPECT_EQ(services.count("bgm_box.ogg"), 1);

    // The small chest reaches the centre in 1 s; the row flies out in 1 s
    // more and the first chest asks for GO.
    run(62);
    ASSERT_EQ(bigChests().size(), 5u);
    run(62);
    CCMenu* go = dynamic_cast<CCMenu*>(round->getChildByTag(ChestGameLayerBase::kGoTag));
    ASSERT_NE(go, nullptr);

    // While the chests are presented every touch goes on to the scene.
    for (MaxChestActorBase* chest : bigChests()) {
        const CCPoint at = chest->syncPosition();
        EXPECT_FALSE(round->handleTouch(at));
    }
    EXPECT_FALSE(round->handleTouch(CCPoint(240, 160)));
    EXPECT_EQ(round->getState(), ChestGameLayerBase::kPresenting);
    EXPECT_EQ(bigChests().size(), 5u);

    // GO is pressed by activating its first item directly, not by a touch.
    static_cast<CCMenuItem*>(go->getChildren()->objectAtIndex(0))->activate();
    EXPECT_EQ(round->getChildByTag(ChestGameLayerBase::kGoTag) != nullptr, true) << "the previews slide away";
    EXPECT_EQ(services.count("3secondscountdown.caf"), 1);
    EXPECT_EQ(services.count("bgm_go.ogg"), 1);

    // 1 s until the chests gather, 1.5 s until they are back in their slots,
    // then the swaps.
    run(300);
    EXPECT_EQ(round->getChildByTag(ChestGameLayerBase::kGoTag), nullptr);
    std::vector<int> swaps;
    for (const auto& sound : services.played) {
        if (sound.file == "bgm_so.ogg") {
            swaps.push_back(sound.frame);
        }
    }
    ASSERT_EQ(swaps.size(), 15u);
    // Each gap, turned into time, must be at least kSwapInterval, less a small float tolerance,
    // and at most two frames longer.
    for (size_t i = 1; i < swaps.size(); ++i) {
        const float gap = (swaps[i] - swaps[i - 1]) * kFrame;
        EXPECT_GE(gap, ChestGameLayerBase::kSwapInterval - 1e-4f) << "swap " << i;
        EXPECT_LE(gap, ChestGameLayerBase::kSwapInterval + 2 * kFrame) << "swap " << i;
    }
    EXPECT_EQ(round->getState(), ChestGameLayerBase::kShuffled);
    EXPECT_EQ(round->getShuffleCount(), 16);
    // Every chest stands in a slot of the row again.
    std::set<int> slots;
    for (MaxChestActorBase* chest : bigChests()) {
        // Rounds to the nearest point, so for example 159.6 + 0.5 truncates to 160.
        slots.insert(static_cast<int>(chest->syncPosition().x + 0.5f));
    }
    EXPECT_EQ(slots, (std::set<int> { 80, 160, 240, 320, 400 }));

    // A touch between the chests picks none.
    EXPECT_FALSE(round->handleTouch(CCPoint(240, 300)));
    // Draws with seed 21 to get the expected prize. Reseeding with 21 before the touch makes the
    // pick's own draw repeat this one, so the amount does not depend on which chest is touched.
    const MaxChestActorBase::Prize expected = [&] {
        GameRandom::seed(21);
        return MaxChestActorBase::drawPrize(scene->objectsInGroup(ActorGroups::kMaxChest));
    }();
    GameRandom::seed(21);
    MaxChestActorBase* picked = bigChests()[2];
    EXPECT_TRUE(round->handleTouch(picked->syncPosition()));
    EXPECT_EQ(round->getState(), ChestGameLayerBase::kIdle);
    EXPECT_EQ(play->resumes, 1);
    EXPECT_FALSE(play->paused);
    EXPECT_TRUE(picked->isOpened());
    EXPECT_EQ(picked->getRewardAmount(), expected.amount);
    EXPECT_EQ(bigChests().size(), 1u) << "the others go back to their pool";
    EXPECT_EQ(services.count("sound_OpenChest_0.mp3"), 1);
    run(60);
    EXPECT_EQ(services.count("sound_OpenChest_1.mp3"), 1);
    // The long run lets the opened chest pay out and leave the group before the money is checked.
    run(400);
    EXPECT_EQ(player->money(), moneyBefore + expected.amount);
    EXPECT_EQ(bigChests().size(), 0u);
    // 200 more frames must leave the money and the open sound unchanged, so the prize is credited
    // once.
    run(200);
    EXPECT_EQ(player->money(), moneyBefore + expected.amount) << "the prize is paid twice";
    EXPECT_EQ(services.count("sound_OpenChest_1.mp3"), 1);
}

} // namespace
