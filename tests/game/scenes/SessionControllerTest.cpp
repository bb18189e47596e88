/*
 * Tests for the game scene's session controllers. They cover the net energy drain table, the fish
 * season controller's shot queue, and how the main session's group pass lets nets and bullets meet
 * fish, including chest fish and the catch model. They also play a whole stage-one round on the
 * fixed-step clock and step the fish season through its phases. The fixture builds a stage through
 * the scene fixture's play, loads its tracks, ticks one frame, and then finds running controllers
 * and places pooled actors. Some tests swap GameRandom's source for a fixed draw function, which
 * TearDown resets to null.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/FrameClock.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/BaseFishActor.h"
#include "game/fish/FishClasses.h"
#include "game/fish/FishGroup.h"
#include "game/fish/FishNetCollideHandler.h"
#include "game/scenes/FishSeasonSessionController.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameScenePlaySession.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/CreateGameObject.h"
#include "game/weapons/LevinStormBulletActor.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

// One fixed-step frame's duration as a float, passed as dt to every direct update call; the tests
// count 60 such frames to a second.
constexpr float kSessionFrame = static_cast<float>(FrameClock::kRefreshPeriod);

// Fixed draws: small ones, below every catch chance, and ones whose last
// four digits are 9996 to 9999, above them. Both vary in their lowest bits,
// which the shuffles of the protected values need.
int lowDraw()
{
    // The counter is static, so it keeps counting across calls and across tests; the draws run 0,
    // 1, ..., 99 and then wrap back to 0.
    static int n = 0;
    return n++ % 100;
}
// n is bumped before use, so the first four draws are 19998, 29997, 39996 and 49999: the last four
// digits cycle 9998, 9997, 9996, 9999, and the 10000 * (n % 1000) term changes the higher digits.
int highDraw()
{
    static int n = 0;
    ++n;
    return 10000 * (n % 1000) + 9999 - n % 4;
}

// A game scene whose touches are queued by the test and whose shots are
// recorded.
class ShotScene : public GameScene {
public:
    // The member initializer below has already made the array when this body runs; the retain
    // keeps it alive past the autorelease of create, and the destructor's release balances it.
    ShotScene() { queue->retain(); }
    ~ShotScene() override { queue->release(); }
    // The session reads touches from this queue, and fireAt records each point instead of firing,
    // so a test can inspect what was shot and in what order.
    CCArray* getShotQueue() override { return queue; }
    void fireAt(const CCPoint& point) override { shots.push_back(point); }
    // Each touch is queued as a brace-wrapped point string; entries that are not such strings are
    // dropped by the session without a shot.
    void queueTouch(float x, float y) { queue->addObject(CCString::createWithFormat("{%f,%f}", x, y)); }

    CCArray* queue = CCArray::create();
    std::vector<CCPoint> shots;
};

// Fixture over the scene test base; the player field is the shared player, captured when the
// fixture is constructed.
class GameSessionTest : public velorin_test::SceneTest {
protected:
    void TearDown() override
    {
        // Resetting the source comes before the base teardown, so a fixed draw function set by one
        // test never rolls for the next.
        GameRandom::setSource(nullptr);
        velorin_test::SceneTest::TearDown();
    }

    // A stage in play with its fish tracks, its first session running.
    // With firstFrame false the session waits for the next frame.
    GameScene* start(int stage, bool firstFrame = true)
    {
        // Fish classes are registered before the scene is made, and tracks are loaded only when
        // play returned a scene.
        registerFishClasses();
        GameScene* scene = play(stage);
        if (scene) {
            loadStageTracks(stage);
            if (firstFrame) {
                // The tick runs the first frame, which moves the newly added controllers into the
                // running list; with firstFrame false the main controller is still in the added
                // list, where running with pending set finds it.
                tick();
            }
        }
        return scene;
    }

    // The running controller of the kind, or null.
    template <typename Controller> Controller* running(GameSceneBase* scene, bool pending = false)
    {
        // pending picks the list of controllers added but not yet run, rather than the running
        // ones.
        CCArray* controllers = pending ? scene->getAddedControllers() : scene->getRunningControllers();
        for (unsigned int i = 0; i < controllers->count(); ++i) {
            // The first controller that casts to the kind wins, so a subclass counts too and array
            // order decides among several.
            if (auto* controller = dynamic_cast<Controller*>(controllers->objectAtIndex(i))) {
                return controller;
            }
        }
        return nullptr;
    }

    // A pooled actor of the class, active, at the point, in the scene.
    template <typename Actor> Actor* place(GameSceneBase* scene, const char* className, const CCPoint& at)
    {
        // The pool may return an actor of another class; then the cast yields null and the actor
        // is neither activated nor added to the scene.
        auto* actor = dynamic_cast<Actor*>(takeActorFromPool(className));
        if (!actor) {
            return nullptr;
        }
        // The actor is activated before it gets its position and joins the scene's groups.
        actor->activate();
        actor->setPosition(at);
        scene->addObject(actor);
        return actor;
    }

    unsigned int count(GameSceneBase* scene, const char* group)
    {
        return scene->objectsInGroup(group)->count();
    }

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
};

TEST_F(GameSessionTest, NetsLoseEnergyPerFishByDeviceStageAndCatchWay)
{
    // One row: whether the device is a pad, the stage, whether the catch model is on, and the
    // energy one fish costs a net.
    struct Case {
        bool pad;
        int stage;
        bool catchModel;
        int drain;
    };
    // Stage 3 costs nothing except on a pad with the catch model off (15), and stage 4 and the
    // out-of-range stage 0 both come out at 0.
    const std::vector<Case> cases = {
        { false, 1, false, 13 },
        { false, 2, false, 18 },
        { false, 2, true, 18 },
        { false, 3, false, 0 },
        { false, 3, true, 0 },
        { true, 1, true, 15 },
        { true, 2, false, 20 },
        { true, 3, false, 15 },
        { true, 3, true, 0 },
        { true, 4, false, 0 },
        { false, 0, false, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BasicGameSessionController::netEnergyDrain(c.pad, c.stage, c.catchModel), c.drain)
            << c.pad << " stage " << c.stage << " model " << c.catchModel;
    }
    // Three fish under one net on a phone in stage 2.
    EXPECT_EQ(3 * BasicGameSessionController::netEnergyDrain(false, 2, false), 54);
    EXPECT_EQ(3 * BasicGameSessionController::netEnergyDrain(true, 3, false), 45);
}

TEST_F(GameSessionTest, QueuedTouchesFireOnePerFrameAndTheCooldownRearmsFire)
{
    // The session gets no delegate, only this scene, whose queue and shot record are read directly
    // below.
    auto* scene = new ShotScene();
    ASSERT_TRUE(scene->initWithStage("Scene_Main", 1));
    auto* session = new FishSeasonSessionController();
    session->initWithDelegate(nullptr, scene);
    session->start();

    scene->queueTouch(100, 120);
    scene->queueTouch(300, 40);
    scene->queue->addObject(CCArray::create()); // not a point: dropped, nothing fired
    // Fire starts not ready with a zero cooldown, so the first call shows a queued touch being
    // fired anyway.
    scene->setFireReady(false);
    scene->setFireCooldown(0);
    // One call fires only the front touch and leaves fire not ready, whatever dt is.
    session->updateFireQueue(0.2f);
    ASSERT_EQ(scene->shots.size(), 1u);
    EXPECT_FLOAT_EQ(scene->shots[0].x, 100);
    EXPECT_FLOAT_EQ(scene->shots[0].y, 120);
    EXPECT_FALSE(scene->isFireReady());
    // The second call still fires the next queued touch; after it, the two 0.2 s calls together
    // have rearmed fire.
    session->updateFireQueue(0.2f);
    ASSERT_EQ(scene->shots.size(), 2u);
    EXPECT_FLOAT_EQ(scene->shots[1].x, 300);
    // 0.4 s have passed: past the shot interval, fire is ready again.
    EXPECT_TRUE(scene->isFireReady());
    EXPECT_FLOAT_EQ(scene->getFireCooldown(), 0);
    // Only the non-point entry is left; this call drops it and fires nothing, emptying the queue.
    session->updateFireQueue(0.2f);
    EXPECT_EQ(scene->shots.size(), 2u);
    EXPECT_EQ(scene->queue->count(), 0u);
    // A ready cannon keeps its cooldown still.
    session->updateFireQueue(0.2f);
    EXPECT_FLOAT_EQ(scene->getFireCooldown(), 0);

    // The session is stopped and released before the scene is cleaned up and released.
    session->stop();
    session->release();
    scene->cleanupScene();
    scene->release();
}

TEST_F(GameSessionTest, ACatchingNetTakesTheFishUnderItOnceInOnePass)
{
    GameScene* scene = start(1);
    ASSERT_NE(scene, nullptr);
    auto* session = running<GameMainSessionController>(scene);
    ASSERT_NE(session, nullptr);
    // Every catch roll comes out at its lowest.
    GameRandom::setSource(lowDraw);
    // Cannon level 1 here, with lowDraw making every roll succeed, so the fish is caught by its
    // own roll.
    player->setCannonLevel(1);

    const CCPoint at(240, 160);
    auto* fish = place<BaseFishActor>(scene, "SmallFishActor", at);
    ASSERT_NE(fish, nullptr);
    // A net made directly at the fish's point, already catching, and added to the scene by hand.
    FishNetActorBase* net
        = CreateGameObject::sharedCreateGameObject()->createFishNet(at, 1, 0, 4, true, true);
    ASSERT_NE(net, nullptr);
    scene->addObject(net);
    ASSERT_TRUE(net->isCatching());
    const int energy = net->getEnergy();

    // One group pass of one frame judges the net against the fish under it.
    session->updateGroups(kSessionFrame);
    EXPECT_FALSE(fish->isAlive()) << "the fish's own roll caught it";
    EXPECT_EQ(fish->getAnimationIndex(), BaseFishActorBase::kDeathAnimation);
    EXPECT_GE(fish->getHitPart(), 0);
    // 13 is the table's phone stage-1 drain without the catch model, taken once for the one fish.
    EXPECT_EQ(net->getEnergy(), energy - 13);
    EXPECT_FALSE(net->isCatching()) << "one test per arming";
}

// The game scene's play session with its sounds counted instead of played,
// in place while it lives.
class CountedSounds : public GameScenePlaySession {
public:
    // The previous services are saved and this object installed, and the destructor puts them
    // back, so counting lasts exactly as long as the object's scope.
    CountedSounds()
        : m_previous(&PlaySessionServices::shared())
    {
        PlaySessionServices::install(this);
    }
    ~CountedSounds() override { PlaySessionServices::install(m_previous); }
    unsigned int playSoundEffect(const std::string& file) override
    {
        ++played[file];
        // Counting replaces playing: no sound is started and the caller gets kNothingPlayed.
        return kNothingPlayed;
    }

    std::map<std::string, int> played;

private:
    PlaySessionServices* m_previous;
};

TEST_F(GameSessionTest, ABulletOnFishSoundsOncePerHitNotOncePerFrame)
{
    // One row: a label, the bullet's pool class and level, how many fish sit under it, the net
    // sounds expected, and the nets expected after the first pass.
    struct Case {
        const char* what;
        const char* bulletClass;
        int level;
        int fish;
        int sounds;
        unsigned int nets;
    };
    const Case cases[] = {
        { "a plain bullet opens one net at the fish", "BulletActor", 3, 1, 1, 1 },
        { "a laser takes each fish under it once", "RayBulletActor", 8, 2, 2, 0 },
        { "an exploded storm takes fish silently", "LevinStormBulletActor", 9, 2, 0, 0 },
    };
    GameScene* scene = start(1);
    ASSERT_NE(scene, nullptr);
    auto* session = running<GameMainSessionController>(scene);
    ASSERT_NE(session, nullptr);
    // highDraw makes every catch roll fail, so no fish is taken by a roll and the results depend
    // on the bullets alone.
    GameRandom::setSource(highDraw);
    const CCPoint at(240, 160);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh counter per case, scoped to the iteration, so each case's sounds are counted
        // from zero.
        CountedSounds sounds;
        std::vector<BaseFishActor*> fish;
        for (int i = 0; i < test.fish; ++i) {
            fish.push_back(place<BaseFishActor>(scene, "SmallFishActor", at));
            ASSERT_NE(fish.back(), nullptr);
        }
        // A bullet that stays where it is, over the fish, frame after frame.
        auto* bullet = place<BulletActor>(scene, test.bulletClass, at);
        ASSERT_NE(bullet, nullptr);
        bullet->setLevel(test.level);
        if (auto* storm = dynamic_cast<LevinStormBulletActor*>(bullet)) {
            storm->setExploded(true);
        }
        // Nets are counted after the first pass alone, when only the bullet's first hit can have
        // opened one.
        session->updateGroups(kSessionFrame);
        EXPECT_EQ(count(scene, ActorGroups::kFishNet), test.nets);
        // 29 more passes over the same spot; the sound count must still equal the hits, not the 30
        // frames.
        for (int frame = 1; frame < 30; ++frame) {
            session->updateGroups(kSessionFrame);
        }
        EXPECT_EQ(sounds.played["bgm_net.mp3"], test.sounds);
        // A plain bullet scares the fish (its net may then take it); the
        // others take the fish themselves.
        for (BaseFishActor* each : fish) {
            if (test.nets > 0) {
                EXPECT_NE(each->getScared(), 0);
            } else {
                EXPECT_FALSE(each->isAlive());
            }
        }
        // Fish, bullets and nets are all cleared so the next case starts on an empty field.
        scene->removeAllActors();
    }
}

TEST_F(GameSessionTest, ABulletAtTheEndOfItsRangeOpensANetThatCatchesTheFishThereInTheSamePass)
{
    GameScene* scene = start(1);
    ASSERT_NE(scene, nullptr);
    auto* session = running<GameMainSessionController>(scene);
    ASSERT_NE(session, nullptr);
    GameRandom::setSource(lowDraw);
    player->setCannonLevel(1);

    const CCPoint at(240, 160);
    auto* fish = place<BaseFishActor>(scene, "SmallFishActor", at);
    ASSERT_NE(fish, nullptr);
    auto* bullet = place<BulletActor>(scene, "BulletActor", at);
    ASSERT_NE(bullet, nullptr);
    bullet->setLevel(1);
    // The level's settings are loaded before getRange is read, so the range is level 1's.
    bullet->loadLevelSettings();
    bullet->setDirection(CCPoint(0, 1));
    // Its whole range in this frame.
    bullet->setSpeed(bullet->getRange() * 61);

    session->updateGroups(kSessionFrame);
    EXPECT_FALSE(bullet->isAlive());
    CCArray* nets = scene->objectsInGroup(ActorGroups::kFishNet);
    ASSERT_EQ(nets->count(), 1u) << "the bullet opened its net";
    auto* net = static_cast<FishNetActorBase*>(nets->objectAtIndex(0));
    // The net opened and was judged in the same pass, so it is no longer catching when the pass
    // returns.
    EXPECT_FALSE(net->isCatching()) << "tested in the pass that opened it";
    EXPECT_FALSE(fish->isAlive()) << "the net's pass caught the fish";
    EXPECT_EQ(fish->getAnimationIndex(), BaseFishActorBase::kDeathAnimation);
}

TEST_F(GameSessionTest, AChestFishLosesHitPointsOnlyToOrdinaryNets)
{
    GameScene* scene = start(2);
    ASSERT_NE(scene, nullptr);
    auto* session = running<GameMainSessionController>(scene);
    ASSERT_NE(session, nullptr);
    // Every catch roll fails.
    GameRandom::setSource(highDraw);
    // Cannon level 7: the ordinary net below takes 5 hit points down to -2, a loss of 7.
    player->setCannonLevel(7);

    const CCPoint at(240, 160);
    // Kind 0 is an ordinary net and kind 2 is not; each iteration puts a fresh chest fish and net
    // at the same point.
    for (int kind : { 0, 2 }) {
        SCOPED_TRACE(kind);
        auto* fish = place<BaseFishActor>(scene, "SmallFishActor", at);
        ASSERT_NE(fish, nullptr);
        fish->setChestFish(true);
        fish->setHitPoints(5);
        FishNetActorBase* net
            = CreateGameObject::sharedCreateGameObject()->createFishNet(at, 1, 0, 4, true, true);
        ASSERT_NE(net, nullptr);
        net->setNetKind(kind);
        scene->addObject(net);
        session->updateGroups(kSessionFrame);
        EXPECT_EQ(fish->getHitPoints(), kind == 0 ? -2 : 5);
        // The net starts at 100 and pays the stage-2 drain of 18 even though every roll fails and
        // the fish lives.
        EXPECT_EQ(net->getEnergy(), 100 - 18);
        // Both are deactivated so the next kind's pass sees only its own pair.
        fish->deactivate();
        net->deactivate();
    }
}

TEST_F(GameSessionTest, WithTheCatchModelOnSpentHitPointsTakeAChestFishAtOnceAndEveryCatchingNetIsJudged)
{
    GameScene* scene = start(2);
    ASSERT_NE(scene, nullptr);
    auto* session = running<GameMainSessionController>(scene);
    ASSERT_NE(session, nullptr);
    GameRandom::setSource(highDraw);
    player->setCannonLevel(7);
    FishNetCollideHandler* model = FishNetCollideHandler::sharedFishNetCollideHandler();
    // The handler is a shared singleton, so the model is switched off again right after the pass
    // to keep it from later tests.
    model->setCatchModelOn(true);

    const CCPoint at(240, 160);
    auto* fish = place<BaseFishActor>(scene, "SmallFishActor", at);
    ASSERT_NE(fish, nullptr);
    fish->setChestFish(true);
    fish->setHitPoints(5);
    CreateGameObject* factory = CreateGameObject::sharedCreateGameObject();
    FishNetActorBase* net = factory->createFishNet(at, 1, 0, 4, true, true);
    // A second catching net far from the fish, to show that a net over nothing is judged too.
    FishNetActorBase* empty = factory->createFishNet(CCPoint(20, 300), 1, 0, 4, true, true);
    ASSERT_TRUE(net && empty);
    net->setNetKind(2); // the damage counts whatever the net's kind
    scene->addObject(net);
    scene->addObject(empty);

    session->updateGroups(kSessionFrame);
    model->setCatchModelOn(false);
    EXPECT_EQ(fish->getHitPoints(), -2);
    EXPECT_FALSE(fish->isAlive()) << "captured by the damage";
    // 100 - 18 matches the table's phone stage-2 entry with the catch model on.
    EXPECT_EQ(net->getEnergy(), 100 - 18) << "the drain counts the fish just captured";
    EXPECT_FALSE(net->isCatching());
    EXPECT_FALSE(empty->isCatching()) << "a net over no fish was judged and stopped";
    EXPECT_EQ(empty->getEnergy(), 100);
}

// Stage 1 on the fixed-step clock, frame by frame, from the first wave to
// the next round: what the round controller does and when.
TEST_F(GameSessionTest, AStageOneRoundPlaysWavesEndsSpeedsUpClearsAndHandsOverToTheFormationPhase)
{
    // Seeded randomness, and start without the first frame, so the loop below watches the round
    // from its very first frame.
    GameRandom::seed(7);
    GameScene* scene = start(1, false);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(player->isNewPathMode());
    GameSetting* settings = GameSetting::sharedGameSetting();
    ASSERT_FLOAT_EQ(settings->getRoundTime(), 300);
    ASSERT_FLOAT_EQ(settings->getWaveInterval(), 6);

    std::vector<double> waves;
    std::vector<int> secondsLeft;
    // -1 marks a moment not yet seen; the loop stops once nextRoundAt is set.
    double roundOverAt = -1, clearAt = -1, formationEndAt = -1, nextRoundAt = -1;
    std::vector<std::pair<double, float>> speeds;
    unsigned int mostFish = 0, fishAt30s = 0;
    bool seasonSeen = false, formationFishSeen = false, groupPlaced = false;
    // Play begins with the next frame.
    GameMainSessionController* first = running<GameMainSessionController>(scene, true);
    ASSERT_NE(first, nullptr);
    // Retained so the pointer stays valid for the whole loop, including after the round ends.
    first->retain();
    // A drop in the wave clock between frames marks a new wave.
    float lastWaveClock = first->getWaveClock();
    double t = 0;
    // At most 440 seconds of frames: the 300 s round, its speed-up, the 30 s formation phase and a
    // margin.
    for (int frame = 1; frame <= 440 * 60 && nextRoundAt < 0; ++frame) {
        tick();
        t = frame * static_cast<double>(kSessionFrame);
        mostFish = std::max(mostFish, count(scene, ActorGroups::kFish));
        if (frame == 30 * 60) {
            fishAt30s = count(scene, ActorGroups::kFish);
        }
        if (running<FishSeasonSessionController>(scene)) {
            seasonSeen = true;
        }
        if (first->isStarted()) {
            // Placed once, when the round clock reaches 298 s, so a group is still swimming as the
            // round runs out.
            if (!groupPlaced && first->getRoundClock() >= 298) {
                // A group on the field as the clock runs out.
                FishGroup::sharedFishGroup()->createCentredGroup(11);
                groupPlaced = true;
                EXPECT_GT(count(scene, ActorGroups::kFish), 0u);
            }
            if (first->getWaveClock() < lastWaveClock) {
                waves.push_back(t);
            }
            lastWaveClock = first->getWaveClock();
            // Sampling at frame 30 of each second reads the count mid-second: 299 at 0.5 s down to
            // 0 at 299.5 s, 300 samples.
            if (frame % 60 == 30 && !first->isRoundOver()) {
                secondsLeft.push_back(player->getRoundTimeLeft());
            }
            if (first->isRoundOver()) {
                if (roundOverAt < 0) {
                    roundOverAt = t;
                }
                // Only changes of the speed factor are kept, each with the time it took effect.
                if (speeds.empty() || speeds.back().second != first->getSpeedFactor()) {
                    speeds.emplace_back(t, first->getSpeedFactor());
                }
                // The centred group circles rather than leaving: it is
                // taken off once the fish swim five times as fast.
                if (first->getSpeedFactor() >= 5) {
                    scene->removeAllActors();
                }
            }
            continue;
        }
        // The first frame after the first controller stops: the field must be clear and the
        // formation phase on.
        if (clearAt < 0) {
            clearAt = t;
            EXPECT_EQ(count(scene, ActorGroups::kFish), 0u);
            EXPECT_TRUE(player->isFormationPhase());
            EXPECT_TRUE(scene->isFormation());
        }
        GameMainSessionController* next = running<GameMainSessionController>(scene);
        if (player->isFormationPhase()) {
            if (count(scene, ActorGroups::kFish) > 0) {
                formationFishSeen = true;
            }
            if (next) {
                EXPECT_FLOAT_EQ(next->getRoundClock(), 0)
                    << "the round clock stands still in the formation phase";
            }
            continue;
        }
        if (formationEndAt < 0) {
            formationEndAt = t;
        }
        // The next round counts as begun the first frame its round clock moves.
        if (next && next->getRoundClock() > 0) {
            nextRoundAt = t;
            EXPECT_FLOAT_EQ(next->getWaveClock(), 0)
                << "the next round's first wave comes in its first frame";
        }
    }
    first->release();

    // A wave on the first frame, then one every 6 s until the round ends.
    ASSERT_GE(waves.size(), 2u);
    EXPECT_LE(waves.front(), 2 * kSessionFrame);
    EXPECT_GE(waves.back(), 294.0);
    EXPECT_LE(waves.back(), roundOverAt) << "no wave once the round is over";
    for (size_t i = 1; i < waves.size(); ++i) {
        // Each gap is 6 s within two frames, allowing for the single-precision clocks.
        EXPECT_NEAR(waves[i] - waves[i - 1], 6.0, 2 * kSessionFrame) << "wave " << i;
    }
    // The waves fill the field from the stage's tracks.
    EXPECT_GE(fishAt30s, 10u);
    EXPECT_GE(mostFish, fishAt30s);
    // The seconds left count down from 299 to 0, sampled mid-second.
    ASSERT_EQ(secondsLeft.size(), 300u);
    EXPECT_EQ(secondsLeft.front(), 299);
    EXPECT_EQ(secondsLeft[secondsLeft.size() - 2], 1);
    EXPECT_EQ(secondsLeft.back(), 0);
    // The round ends at 300 s; the fish left speed up by one every 2 s.
    // (The clocks add the frames' times up in single precision.)
    EXPECT_NEAR(roundOverAt, 300.0, 0.1);
    ASSERT_FALSE(speeds.empty());
    EXPECT_FLOAT_EQ(speeds.front().second, 3.0f);
    for (size_t i = 1; i < speeds.size(); ++i) {
        EXPECT_FLOAT_EQ(speeds[i].second, speeds[i - 1].second + 1) << i;
        EXPECT_NEAR(speeds[i].first - speeds[i - 1].first, 2.0, 2 * kSessionFrame) << i;
    }
    // The field clears, the formation phase runs its library and ends, and
    // the next round begins.
    ASSERT_GT(clearAt, roundOverAt);
    EXPECT_TRUE(seasonSeen) << "a fish season sat between the two rounds";
    EXPECT_TRUE(formationFishSeen);
    ASSERT_GT(formationEndAt, clearAt);
    EXPECT_NEAR(formationEndAt - clearAt, 30.0, 1.0) << "the stage libraries play for 30 s";
    EXPECT_GT(nextRoundAt, formationEndAt - kSessionFrame);
}

TEST_F(GameSessionTest, InTheTrackLibraryModeAFishSeasonStopsInItsFirstFrame)
{
    GameScene* scene = start(1);
    ASSERT_NE(scene, nullptr);
    // Track library mode is still on here, so the season is expected to stop at once.
    auto* season = new FishSeasonSessionController();
    season->initWithDelegate(nullptr, scene);
    season->start();
    GameRandom::setSource(lowDraw);
    season->update(kSessionFrame);
    EXPECT_FALSE(season->isStarted());
    EXPECT_FLOAT_EQ(season->getPhaseClock(), 0) << "nothing else ran";
    season->release();
}

TEST_F(GameSessionTest, WithoutTrackLibrariesTheSeasonFollowsHowWellThePlayerDid)
{
    GameScene* scene = start(1);
    ASSERT_NE(scene, nullptr);
    // Track library mode off, so the season picks its group from the spend and gain counts.
    player->setNewPathMode(0);
    GameRandom::seed(3);
    struct Case {
        int spent, gained;
        int phaseAfterFirstFrame;
    };
    // 60 gained for 100 spent is the case that gives phase 1; one less (59), or nothing spent,
    // gives phase 3.
    for (const Case& c : std::vector<Case> { { 0, 0, 3 }, { 100, 59, 3 }, { 100, 60, 1 } }) {
        SCOPED_TRACE(c.spent);
        // Each case starts on an empty field with the counts set before its season starts.
        scene->removeAllActors();
        player->setSpendCount(c.spent);
        player->setGainCount(c.gained);
        auto* season = new FishSeasonSessionController();
        season->initWithDelegate(nullptr, scene);
        season->start();
        season->update(kSessionFrame);
        EXPECT_EQ(season->getPhase(), c.phaseAfterFirstFrame);
        EXPECT_GT(count(scene, ActorGroups::kFish), 0u) << "a group came";
        if (c.phaseAfterFirstFrame == 1) {
            // Ten seconds later and once the field is clear, the left group.
            for (int i = 0; i < 600; ++i) {
                season->update(kSessionFrame);
            }
            EXPECT_EQ(season->getPhase(), 1) << "the field is not clear";
            scene->removeAllActors();
            season->update(kSessionFrame);
            EXPECT_EQ(season->getPhase(), 3);
            EXPECT_FLOAT_EQ(season->getPhaseClock(), 0);
            EXPECT_GT(count(scene, ActorGroups::kFish), 0u);
        }
        scene->removeAllActors();
        season->update(kSessionFrame);
        EXPECT_EQ(season->isStarted(), c.phaseAfterFirstFrame == 1)
            << "the centred group's season ends with a clear field; the edge groups' waits 15 s";
        season->stop();
        season->release();
    }
}

} // namespace
