/*
 * Tests CCannonBuff's shell bursts: the unseen catching net each shell kind opens, together with
 * its particles and one-shot animation; the conditions under which bursts are refused; the delayed
 * volley of plain nets after an enhanced burst; and the poison net. Draws replaces GameRandom's
 * source with scripted values, so volley size, net positions and levels are predictable. SetUp
 * writes a frame sheet and particle descriptions whose particle counts reveal which description a
 * burst loaded. netsOpenedOver steps frames and compares live nets to record when each net
 * appeared. Resetting or replacing the gameScene member stands for leaving or changing the play
 * scene.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/ParticleWriter.h"
#include "engine2d/particle_nodes/CCParticleSystem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/actors/FishNetActorBase.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/scenes/GameSceneFishServices.h"
#include "game/weapons/CCannonBuff.h"
#include "tests/game/weapons/ShellFixture.h"
#include "tests/support/FrameSheet.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// A fixed sequence of draws for the game's random numbers; the first draw
// is separate (it sets a volley's size), the rest cycle.
struct Draws {
    static int next()
    {
        // The first call returns the separate first draw, which sets the volley's size.
        if (!firstTaken) {
            firstTaken = true;
            return first;
        }
        // Later calls walk the cycle and wrap around, so a short table feeds any number of draws.
        return cycle[index++ % cycle.size()];
    }
    static void start(int firstDraw, std::vector<int> then)
    {
        first = firstDraw;
        firstTaken = false;
        cycle = std::move(then);
        index = 0;
        // start must run before the burst it scripts, because it also rewinds the cycle and
        // installs the source.
        GameRandom::setSource(&Draws::next);
    }

    // The state is static so that the plain function pointer installed as the source can reach it.
    static inline int first = 0;
    static inline bool firstTaken = false;
    static inline std::vector<int> cycle;
    static inline std::size_t index = 0;
};

// A draw that makes unit() about the fraction.
int drawFor(double fraction) { return static_cast<int>(fraction * 2147483648.0); }

class CCannonBuffTest : public velorin_test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        std::vector<std::string> frames;
        for (int series : { 6, 7 }) {
            for (int i = 1; i <= 8; ++i) {
                // This builds Effect_wenpon6_001.png to _008.png and the same for series 7; a
                // single "_00" prefix works because i never exceeds 8.
                frames.push_back("Effect_wenpon" + std::to_string(series) + "_00" + std::to_string(i) + ".png");
            }
        }
        bundle.write("Item_NetEffects.plist", velorin_test::frameSheet(frames));
        bundle.write("Item_NetEffects.png", readFile(bundle.path() + "/sheet.png"));
        // The bursts look their frames up in the shared cache, and TearDown removes them again.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Item_NetEffects.plist");
        // Particle descriptions told apart by their particle count.
        const std::vector<std::pair<const char*, int>> particles = { { "lizi_Tzidan02_01.plist", 21 },
            { "lizi_Tzidan01_01.plist", 11 }, { "lizi_weapon_03.plist", 3 }, { "lizi_weapon_04.plist", 4 } };
        for (const auto& [name, count] : particles) {
            assets::ParticleDescription description;
            // Only maxParticles is set, so getTotalParticles identifies the file a burst loaded:
            // 21, 11, 3 or 4.
            description.maxParticles = count;
            assets::writeParticleDescription(bundle.path() + "/" + name, description);
        }
    }

    void TearDown() override
    {
        // gameScene can be built over laterScene (see AVolleyEndsWithItsScene), so it is dropped
        // before that scene is released.
        gameScene.reset();
        if (laterScene) {
            laterScene->release();
        }
        // This restores the game's own random source so scripted draws do not leak into other
        // tests.
        GameRandom::setSource(nullptr);
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("Item_NetEffects.plist");
        ShellTest::TearDown();
    }

    struct Opened {
        FishNetActorBase* net;
        int frame;
        CCPoint at;
        int level, kind, animation;
        bool visible;
    };

    // The nets that come into play over the frames, with the frame each
    // came in.
    std::vector<Opened> netsOpenedOver(int frames)
    {
        std::vector<Opened> opened;
        std::set<FishNetActorBase*> before = liveNets();
        for (int frame = 1; frame <= frames; ++frame) {
            tick();
            std::set<FishNetActorBase*> now = liveNets();
            for (FishNetActorBase* net : now) {
                // A net counts once, in the first frame it is live and was not live before; a net
                // that opens and dies within one tick is never seen.
                if (!before.count(net)) {
                    opened.push_back({ net, frame, net->getPosition(), net->getLevel(), net->getNetKind(),
                        net->getAnimationIndex(), net->getSprite()->isVisible() });
                }
            }
            // Moving the baseline every frame stops a net that stays alive from being reported
            // again.
            before = now;
        }
        return opened;
    }

    // The nets alive in the play session's scene (the fixture's scene
    // between sessions).
    std::set<FishNetActorBase*> liveNets()
    {
        std::set<FishNetActorBase*> live;
        // Falls back to the fixture's scene when a test has reset gameScene.
        QNScene* in = gameScene ? gameScene->sessionScene() : scene;
        CCArray* group = in->objectsInGroup(ActorGroups::kFishNet);
        // A group with no members may come back null, which counts as no nets.
        for (unsigned int i = 0; group && i < group->count(); ++i) {
            if (auto* net = dynamic_cast<FishNetActorBase*>(group->objectAtIndex(i)); net && net->isAlive()) {
                live.insert(net);
            }
        }
        return live;
    }

    // The children of the layer of the class, with their z.
    template <class Node> std::vector<std::pair<Node*, int>> childrenOf(CCNode* layer)
    {
        std::vector<std::pair<Node*, int>> found;
        CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            // dynamic_cast filters the children by the requested type, and the z order is taken
            // from the child node.
            if (auto* node = dynamic_cast<Node*>(child)) {
                found.emplace_back(node, child->getZOrder());
            }
        }
        return found;
    }

    // A game scene of its own, as the next stage brings.
    QNScene* nextScene()
    {
        // TearDown releases this scene after dropping gameScene.
        laterScene = new QNSceneWithSessionController();
        laterScene->init("later");
        return laterScene;
    }

    const CCPoint point { 200, 150 };
    QNScene* laterScene = nullptr;
};

TEST_F(CCannonBuffTest, EachShellBurstsIntoAnUnseenNetOfItsKind)
{
    struct Case {
        int shell, level, netKind;
        float scale;
        unsigned particles;
    };
    // The draws are zero throughout because a single burst's net and particles do not depend on
    // them.
    Draws::start(0, { 0 });
    // Shell 1 opens a net of kind 1 at scale 1 with the 21-particle description; shell 2 opens
    // kind 2 at scale 2.5 with the 11-particle one.
    for (const Case& c : { Case { 1, 3, 1, 1.0f, 21 }, Case { 2, 6, 2, 2.5f, 11 } }) {
        SCOPED_TRACE(c.shell);
        // Clearing the layer leaves each case counting only its own particle system and animation.
        effectLayer()->removeAllChildrenWithCleanup(true);
        FishNetActorBase* net = CCannonBuff::playShellBurst(c.shell, point, c.level);
        ASSERT_NE(net, nullptr);
        EXPECT_TRUE(liveNets().count(net)) << "in the scene";
        EXPECT_EQ(net->getLevel(), c.level) << "catches at the bullet's level";
        EXPECT_EQ(net->getNetKind(), c.netKind);
        EXPECT_FLOAT_EQ(net->getNetScale(), c.scale);
        EXPECT_FALSE(net->getSprite()->isVisible());
        EXPECT_TRUE(net->isCatching());
        EXPECT_EQ(net->getSeat(), 4);
        EXPECT_EQ(net->getPosition().x, point.x);

        auto particles = childrenOf<CCParticleSystem>(effectLayer());
        ASSERT_EQ(particles.size(), 1u);
        // The particles sit at z 2, under the animation at z 3.
        EXPECT_EQ(particles[0].second, 2);
        EXPECT_EQ(particles[0].first->getTotalParticles(), c.particles);
        EXPECT_EQ(particles[0].first, net->getParticle());
        EXPECT_EQ(particles[0].first->getPosition().y, point.y);

        auto animations = childrenOf<CSpriteAnimationLayer>(effectLayer());
        ASSERT_EQ(animations.size(), 1u);
        EXPECT_EQ(animations[0].second, 3);
        auto shown = childrenOf<CCSprite>(animations[0].first);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first->getPosition().x, point.x);
        const ccBlendFunc additive = shown[0].first->getBlendFunc();
        // A ONE / ONE blend function makes the animation draw additively.
        EXPECT_EQ(additive.src, static_cast<GLenum>(GL_ONE));
        EXPECT_EQ(additive.dst, static_cast<GLenum>(GL_ONE));
        // Eight frames of 0.06 s, once.
        CSpriteAnimationLayer* animation = animations[0].first;
        // The reference lets getParent be checked after the animation removes itself.
        animation->retain();
        // Eight frames of 0.06 s are 0.48 s, about 29 frames, so 36 ticks leave a margin.
        ticks(36);
        EXPECT_EQ(animation->getParent(), nullptr);
        animation->release();
    }
}

TEST_F(CCannonBuffTest, BurstsHappenOnlyWhileTheOneplayerGameScenePlays)
{
    struct Case {
        const char* what;
        int sceneKind, gameMode;
        bool shown, session;
    };
    // Each case changes one condition from a playing setup (game mode 2, one-player game scene,
    // shown, session present).
    const std::vector<Case> cases = {
        { "not playing", PlaySession::kGameScene, 0, true, true },
        { "the two-player scene", PlaySession::kTwoPlayerScene, 2, true, true },
        { "the scene not shown", PlaySession::kGameScene, 2, false, true },
        { "no game scene", PlaySession::kGameScene, 2, true, false },
    };
    Draws::start(0, { 0 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameScene->kind = c.sceneKind;
        player->setGameMode(c.gameMode);
        gameScene->shown = c.shown;
        if (!c.session) {
            // With no session, liveNets falls back to the fixture's scene.
            gameScene.reset();
        }
        EXPECT_EQ(CCannonBuff::playConfusionShellBurst(point, 3), nullptr);
        EXPECT_EQ(CCannonBuff::playEnhancedShellBurst(point, 3), nullptr);
        // Watching 90 frames also shows that no delayed volley was started.
        EXPECT_TRUE(netsOpenedOver(90).empty()) << "no net and no volley";
        if (!c.session) {
            // The session is restored for whatever follows.
            gameScene = std::make_unique<velorin_test::ShellScene>(scene);
        }
        EXPECT_EQ(childCount(effectLayer()), 0u);
    }
}

TEST_F(CCannonBuffTest, OtherKindsDoNotBurst)
{
    // Kinds 0 and 3 and the negative kind are each refused with exactly one log line containing
    // "refused".
    for (int kind : { 0, 3, -2 }) {
        velorin_test::ReportLog log;
        EXPECT_EQ(CCannonBuff::playShellBurst(kind, point, 3), nullptr);
        ASSERT_EQ(log.lines().size(), 1u) << kind;
        EXPECT_NE(log.text().find("refused"), std::string::npos) << log.text();
    }
    EXPECT_TRUE(liveNets().empty());
}

TEST_F(CCannonBuffTest, ABurstWithoutItsFramesStillOpensItsNet)
{
    // With the frames gone, only the animation can fail; the net should still open.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("Item_NetEffects.plist");
    velorin_test::ReportLog log;
    FishNetActorBase* net = CCannonBuff::playConfusionShellBurst(point, 2);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->getNetKind(), 1);
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    // The single log line names the missing first frame of series 6, the confusion shell's series.
    EXPECT_NE(log.text().find("Effect_wenpon6_001.png"), std::string::npos) << log.text();
    EXPECT_TRUE(childrenOf<CSpriteAnimationLayer>(effectLayer()).empty());
}

TEST_F(CCannonBuffTest, AnEnhancedBurstOpensAVolleyOfPlainNetsWithinTheMargins)
{
    const CCRect visible = VisibleRect::getVisibleRect();
    // low, high and half are the extreme and middle draws used to hit the margins and the
    // shell-choice boundary.
    const int low = 0, high = GameRandom::kMax, half = GameRandom::kMax / 2;
    struct Case {
        int sizeDraw;
        unsigned nets;
    };
    // Draws per net: x, y, the shell choice, the opening level.
    const std::vector<int> perNet = { low, high, half - 1, drawFor(0.2), high, low, half + 1, drawFor(0.7),
        half, half, low, high };
    // Size draws of 0.1, 0.5 and 0.9 give 4, 5 and 6 nets.
    for (const Case& c : { Case { drawFor(0.1), 4 }, Case { drawFor(0.5), 5 }, Case { drawFor(0.9), 6 } }) {
        SCOPED_TRACE(c.nets);
        Draws::start(c.sizeDraw, perNet);
        FishNetActorBase* burst = CCannonBuff::playEnhancedShellBurst(point, 5);
        ASSERT_NE(burst, nullptr);
        std::vector<Opened> volley = netsOpenedOver(180);
        ASSERT_EQ(volley.size(), c.nets);
        for (std::size_t i = 0; i < volley.size(); ++i) {
            SCOPED_TRACE(i);
            const Opened& net = volley[i];
            // One every 0.2 s (12 frames, or 13 as the clock rounds) from
            // the burst on; the timer starts counting a frame late.
            const int after = net.frame - (i == 0 ? 1 : volley[i - 1].frame);
            EXPECT_GE(after, 12);
            EXPECT_LE(after, 13);
            // Every position keeps a 25-point margin on all four sides of the visible rect.
            EXPECT_GE(net.at.x, visible.origin.x + 25);
            EXPECT_LE(net.at.x, visible.origin.x + visible.size.width - 25);
            EXPECT_GE(net.at.y, visible.origin.y + 25);
            EXPECT_LE(net.at.y, visible.origin.y + visible.size.height - 25);
            EXPECT_EQ(net.kind, 0);
            EXPECT_TRUE(net.visible);
            if (net.level == 4) {
                // Opened at level 5 or 6 with the enhanced shell's animation.
                EXPECT_TRUE(net.animation == 18 || net.animation == 19) << net.animation;
            } else {
                EXPECT_EQ(net.level, 3);
                EXPECT_TRUE(net.animation == 4 || net.animation == 5) << net.animation;
            }
        }
        // The margins are met by the extreme draws.
        EXPECT_EQ(volley[0].at.x, visible.origin.x + 25);
        // The y position is the draw modulo the height less 50, plus 25, so the highest draw still
        // lands inside the margins.
        EXPECT_EQ(volley[0].at.y, visible.origin.y + static_cast<float>(high % (static_cast<int>(visible.size.height) - 50) + 25));
        // The first net's shell draw, half - 1, gives level 4, while the second net's, half + 1,
        // gives level 3.
        EXPECT_EQ(volley[0].level, 4);
        EXPECT_EQ(volley[1].level, 3);
    }
}

TEST_F(CCannonBuffTest, ASeededVolleyOpensFourToSixNets)
{
    for (unsigned int seed : { 7u, 8u, 9u, 10u }) {
        SCOPED_TRACE(seed);
        // Real seeded draws must also stay within the four-to-six range.
        GameRandom::seed(seed);
        ASSERT_NE(CCannonBuff::playEnhancedShellBurst(point, 4), nullptr);
        // 180 frames comfortably hold six nets at 12 or 13 frames apart.
        std::vector<Opened> volley = netsOpenedOver(180);
        EXPECT_GE(volley.size(), 4u);
        EXPECT_LE(volley.size(), 6u);
    }
}

TEST_F(CCannonBuffTest, AVolleyWaitsOutTheTimeAwayFromPlay)
{
    // A size draw of 0.1 gives a volley of four nets.
    Draws::start(drawFor(0.1), { GameRandom::kMax / 3 });
    ASSERT_NE(CCannonBuff::playEnhancedShellBurst(point, 4), nullptr);
    // 30 frames cover the first two nets, at about frames 13 and 25.
    EXPECT_EQ(netsOpenedOver(30).size(), 2u);
    // Away from play no net opens, and none is counted.
    player->setGameMode(0);
    EXPECT_TRUE(netsOpenedOver(60).empty());
    player->setGameMode(2);
    // The other two nets open after play resumes, so the paused frames were neither counted toward
    // the spacing nor lost.
    EXPECT_EQ(netsOpenedOver(120).size(), 2u);
}

TEST_F(CCannonBuffTest, AVolleyEndsWithItsScene)
{
    // A size draw of 0.9 gives a volley of six nets.
    Draws::start(drawFor(0.9), { GameRandom::kMax / 3 });
    ASSERT_NE(CCannonBuff::playEnhancedShellBurst(point, 4), nullptr);
    EXPECT_EQ(netsOpenedOver(15).size(), 1u);
    // The scene goes with five nets still to open; the next scene gets none.
    gameScene.reset();
    // The tick runs with no scene, before the next scene arrives.
    tick();
    gameScene = std::make_unique<velorin_test::ShellScene>(nextScene());
    EXPECT_TRUE(netsOpenedOver(120).empty());
}

TEST_F(CCannonBuffTest, AShellTipClearingTheEffectLayerLeavesTheVolleyRunning)
{
    Draws::start(drawFor(0.9), { GameRandom::kMax / 3 });
    ASSERT_NE(CCannonBuff::playEnhancedShellBurst(point, 4), nullptr);
    EXPECT_EQ(netsOpenedOver(15).size(), 1u);
    // Teaching count 20 with shell 1 equipped makes equipShellType show a tip, which clears the
    // effect layer.
    player->setSpecialCannonTeaching(20);
    int kind = 0;
    equipShellType(kind, 1);
    EXPECT_EQ(childCount(effectLayer()), 1u) << "the tip alone";
    // All five remaining nets still open after the layer was cleared.
    EXPECT_EQ(netsOpenedOver(120).size(), 5u);
}

TEST_F(CCannonBuffTest, AVolleyEndsWhenANewerSceneReplacesItsOwn)
{
    Draws::start(drawFor(0.9), { GameRandom::kMax / 3 });
    ASSERT_NE(CCannonBuff::playEnhancedShellBurst(point, 4), nullptr);
    EXPECT_EQ(netsOpenedOver(15).size(), 1u);
    // The older scene stays alive, so the volley ends because it was replaced, not because it was
    // destroyed.
    std::unique_ptr<velorin_test::ShellScene> older = std::move(gameScene);
    gameScene = std::make_unique<velorin_test::ShellScene>(nextScene());
    EXPECT_TRUE(netsOpenedOver(120).empty());
}

TEST_F(CCannonBuffTest, APoisonedFishCarriesAnUnseenNetThatCatchesAfterEveryLoop)
{
    GameSceneFishServices fishServices;
    FishNetActorBase* net = fishServices.spawnPoisonNet(point);
    ASSERT_NE(net, nullptr);
    EXPECT_TRUE(liveNets().count(net));
    EXPECT_EQ(net->getLevel(), 7);
    EXPECT_EQ(net->getNetKind(), 4);
    EXPECT_FALSE(net->getSprite()->isVisible());
    auto particles = childrenOf<CCParticleSystem>(gameScene->getLowerHudLayer());
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].second, 2);
    // 21 particles at x scale 0.1 show the poison net uses the same particle description as shell
    // 1's burst, shrunk.
    EXPECT_EQ(particles[0].first->getTotalParticles(), 21u);
    EXPECT_FLOAT_EQ(particles[0].first->getScaleX(), 0.1f);
    EXPECT_TRUE(childrenOf<CSpriteAnimationLayer>(effectLayer()).empty()) << "no animation";

    CCArray* none = CCArray::create();
    for (int loop = 0; loop < 2; ++loop) {
        // The judge callback accepts every fish, and the judgement ends the net's catching.
        net->judgeFish(none, 0, [](BaseActorBase*, int) { return true; });
        EXPECT_FALSE(net->isCatching());
        // Catching returns 14 ticks later, and the second loop shows this repeats while the net
        // stays alive.
        ticks(14);
        EXPECT_TRUE(net->isCatching()) << loop;
        EXPECT_TRUE(net->isAlive());
    }

    gameScene.reset();
    // CCannonBuff's own spawnPoisonNet refuses without a game scene and while the scene is not
    // shown.
    EXPECT_EQ(CCannonBuff::spawnPoisonNet(point, 7), nullptr) << "no game scene";
    gameScene = std::make_unique<velorin_test::ShellScene>(scene);
    gameScene->shown = false;
    EXPECT_EQ(CCannonBuff::spawnPoisonNet(point, 7), nullptr) << "the scene not shown";
}

} // namespace
