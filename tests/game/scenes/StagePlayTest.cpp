// The stage-1 game scene on the bundle the build made, played headless for
// 600 fixed-step frames: fish stand in the field, the cannon fires bullets
// of every cannon level and a lightning bolt, and beside the scene's own
// session a stand-in for it flies the bullets, lets the fish turn hits into
// nets and has the nets judged against the fish.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/support/CCPointExtension.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/GameStateSummary.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/BaseFishActor.h"
#include "game/fish/FishServices.h"
#include "game/scenes/GameSceneFishServices.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/LevinStormBulletActor.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

// The scene's fish services, counting the nets the fish open at the bullets
// that hit them, whichever pass found the hit.
class CountedFishNets : public GameSceneFishServices {
public:
    CountedFishNets()
        : m_previous(&FishServices::shared())
    {
        FishServices::install(this);
    }
    ~CountedFishNets() override { restore(); }
    // The scene's own services again, as the scene expects when it goes.
    void restore()
    {
        if (&FishServices::shared() == this) {
            FishServices::install(m_previous);
        }
    }
    FishNetActorBase* createFishNet(
        const CCPoint& at, int level, int shellKind, int seat, int visible, int active) override
    {
        ++opened;
        return GameSceneFishServices::createFishNet(at, level, shellKind, seat, visible, active);
    }
    int opened = 0;

private:
    FishServices* m_previous;
};

class StagePlayTest : public velorin_test::SceneTest {
protected:
    void TearDown() override
    {
        GameRandom::seed(1);
        SceneTest::TearDown();
    }

    // The fish stand in the upper left, away from the diagonal lane.
    static CCPoint fishSpot(int i) { return CCPoint(50 + 70 * (i % 3), 220 + 70 * (i / 3)); }
    const CCPoint kCannon { 240, 10 };
    const CCPoint kLaneStart { 5, 5 };
    const CCPoint kLaneEnd { 475, 315 };

    BaseFishActor* placeFish(const char* className, const CCPoint& at)
    {
        auto* fish = dynamic_cast<BaseFishActor*>(takeActorFromPool(className));
        if (!fish) {
            return nullptr;
        }
        fish->activate();
        fish->setPosition(at);
        scene->addObject(fish);
        return fish;
    }

    BulletActor* fire(const char* className, int level, const CCPoint& from, const CCPoint& to)
    {
        auto* bullet = dynamic_cast<BulletActor*>(takeActorFromPool(className));
        if (!bullet) {
            return nullptr;
        }
        bullet->setLevel(level);
        bullet->activate();
        bullet->loadLevelSettings();
        bullet->setGroup(ActorGroups::kHeroBullet);
        bullet->setDirection(ccpNormalize(CCPoint(to.x - from.x, to.y - from.y)));
        bullet->setPosition(from);
        bullet->setTarget(to);
        bullet->setZ(100);
        scene->addObject(bullet);
        return bullet;
    }

    // The play session's pass: each bullet flies and meets the fish, then
    // each catching net is judged against the fish.
    void interplay(float dt)
    {
        CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
        CCArray* bullets = scene->liveBullets();
        for (unsigned int i = 0; i < bullets->count(); ++i) {
            auto* bullet = static_cast<BulletActor*>(bullets->objectAtIndex(i));
            unsigned int netsBefore = scene->liveNets()->count();
            bullet->update(dt);
            if (scene->liveNets()->count() > netsBefore) {
                ++rangeNets;
            }
            for (unsigned int f = 0; f < fish->count() && bullet->isAlive(); ++f) {
                auto* target = static_cast<BaseFishActor*>(fish->objectAtIndex(f));
                if (bullet->getLevel() == 9) {
                    if (bullet->collidesWith(target)) {
                        ++stormTouches;
                    }
                } else if (bullet->collidesWith(target)) {
                    // The fish opens the net at the bullet and ends it.
                    target->collidesWith(bullet);
                    ++hits;
                }
            }
        }
        CCArray* nets = scene->liveNets();
        for (unsigned int i = 0; i < nets->count(); ++i) {
            auto* net = static_cast<FishNetActorBase*>(nets->objectAtIndex(i));
            if (net->isCatching()) {
                ++judgedNets;
            }
            net->judgeFish(fish, 10, [net](BaseActorBase* target, int) {
                return static_cast<BaseFishActor*>(target)->tryNetCatch(net);
            });
        }
        maxNets = std::max(maxNets, nets->count());
    }

    GameScene* scene = nullptr;
    PlayerActorBase* player = nullptr;
    int hits = 0, rangeNets = 0, stormTouches = 0, judgedNets = 0;
    unsigned int maxNets = 0;
};

TEST_F(StagePlayTest, SixHundredFramesOfStageOneWithFishBulletsAndNets)
{
    GameRandom::seed(20261214);
    scene = play(1);
    ASSERT_NE(scene, nullptr);
    const char* kinds[]
        = { "SmallFishActor", "CroakerActor", "AmphiprionActor", "LanternActor", "PorgyActor", "SharkActor" };
    std::vector<BaseFishActor*> fish;
    for (int i = 0; i < 6; ++i) {
        fish.push_back(placeFish(kinds[i], fishSpot(i)));
        ASSERT_NE(fish.back(), nullptr) << kinds[i];
    }
    player = PlayerActorBase::sharedPlayerActor();
    const int coinsBefore = player->money().intValue();
    // The scene's own session meets bullets with fish too, before the
    // stand-in does.
    CountedFishNets fishNets;

    const float dt = static_cast<float>(FrameClock::kRefreshPeriod);
    int fired = 0;
    std::string midSummary;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 15 == 0) {
            const int shot = frame / 15;
            BulletActor* bullet = nullptr;
            if (shot % 2 == 0) {
                // The cannon aims at a fish where it swims (a hit scares it
                // away from its spot), every cannon level in turn.
                const int level = 1 + shot / 2 % 8;
                const char* className = level == 8 ? "BulletActor10" : "BulletActor";
                bullet = fire(className, level == 8 ? 10 : level, kCannon, fish[shot / 2 % 6]->getPosition());
            } else {
                // The levels whose range fits the field go down the free
                // diagonal and open their nets at their range.
                bullet = fire("BulletActor", 1 + shot / 2 % 4, kLaneStart, kLaneEnd);
            }
            ASSERT_NE(bullet, nullptr);
            ++fired;
        }
        if (frame == 45) {
            ASSERT_NE(fire("LevinStormBulletActor", 9, kCannon, fishSpot(4)), nullptr);
        }
        FrameClock::advance();
        director->mainLoop();
        interplay(dt);
        if (frame == 60) {
            midSummary = GameStateSummary::line();
        }
    }
    // Nothing is fired any more: every bullet ends, every net closes.
    for (int frame = 0; frame < 300 && scene->liveBullets()->count() + scene->liveNets()->count() > 0;
         ++frame) {
        FrameClock::advance();
        director->mainLoop();
        interplay(dt);
    }

    EXPECT_EQ(fired, 40);
    // A hit scares its fish and nets it where it is, and a new player's
    // first nets catch for certain: the six fish take a few hits at most.
    EXPECT_GE(fishNets.opened, 3) << "bullets met fish";
    EXPECT_GE(fishNets.opened, hits);
    EXPECT_GE(rangeNets, 10) << "bullets reached their range";
    EXPECT_EQ(judgedNets, hits + rangeNets) << "every net was judged once";
    EXPECT_GT(maxNets, 1u);
    EXPECT_GT(stormTouches, 0) << "the bolt's blast reached the fish";
    EXPECT_NE(midSummary.find("scene=1"), std::string::npos) << midSummary;
    EXPECT_EQ(midSummary.find("bullets=0"), std::string::npos) << midSummary;
    EXPECT_GT(player->gameCatchTotal(), 0) << "nets caught fish";
    EXPECT_GE(player->money().intValue(), coinsBefore) << GameStateSummary::line();
    EXPECT_EQ(scene->liveBullets()->count(), 0u);
    EXPECT_EQ(scene->liveNets()->count(), 0u);

    fishNets.restore();
    leave(scene);
    EXPECT_EQ(GameSceneBase::sharedGameScene(), nullptr);
}

} // namespace
