/*
 * Tests fish nets from the shared factory. Each supported level gives a net named after its level,
 * with a fixed group, seat and z. The net plays its three entries once and then returns to its
 * level's pool. A shell picks a special animation, and unsupported levels give no net. An
 * invisible active net keeps catching across loops. Particles for nets and bullet trails are
 * chosen by net kind and shell, and the tests tell them apart by particle count.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/ParticleWriter.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/particle_nodes/CCParticleSystem.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/actors/FishNetActorBase.h"
#include "game/weapons/CreateGameObject.h"
#include "tests/game/weapons/WeaponFixture.h"

using namespace engine2d;

namespace {

class NetTest : public velorin_test::WeaponTest {
protected:
    FishNetActorBase* open(int level, int shell = 0, bool visible = true, bool active = false)
    {
        // The arguments are the position, level, shell, seat 1, visibility and active flag.
        FishNetActorBase* net = CreateGameObject::sharedCreateGameObject()->createFishNet(
            CCPoint(200, 150), level, shell, 1, visible, active);
        // Adding only non-null nets keeps the nets group empty for unsupported levels.
        if (net) {
            scene->addObject(net);
        }
        return net;
    }

    // Particle descriptions told apart by their particle count.
    void writeParticle(const std::string& name, int count)
    {
        assets::ParticleDescription description;
        // The particle count is the only field set, so getTotalParticles identifies which file was
        // loaded.
        description.maxParticles = count;
        assets::writeParticleDescription(bundle.path() + "/" + name, description);
    }

    CreateGameObject* factory = CreateGameObject::sharedCreateGameObject();
};

TEST_F(NetTest, EveryLevelOpensItsOwnNetOnceAndLeavesForItsPool)
{
    for (int level : { 1, 2, 3, 4, 5, 6, 7, 10 }) {
        SCOPED_TRACE(level);
        FishNetActorBase* net = open(level);
        ASSERT_NE(net, nullptr);
        EXPECT_EQ(net->definitionName(), "FishNetActor" + std::to_string(level));
        EXPECT_EQ(net->getLevel(), level);
        // Level 10 uses index 9, so the index follows the level number and not its position in the
        // list.
        EXPECT_EQ(net->getAnimationIndex(), level - 1);
        EXPECT_EQ(net->getGroup(), ActorGroups::kFishNet);
        EXPECT_EQ(net->getSeat(), 1);
        EXPECT_EQ(net->getZ(), 100);
        EXPECT_EQ(net->getNetKind(), 0);
        EXPECT_TRUE(net->isCatching());
        EXPECT_TRUE(net->getSprite()->isVisible());
        EXPECT_EQ(net->getPosition().x, 200);

        // Three entries of 100 ms, then it goes back to its pool.
        int frames = 0;
        // The 60-frame cap ends the loop even if the net never dies.
        while (net->isAlive() && frames < 60) {
            tick();
            ++frames;
        }
        EXPECT_GE(frames, 13);
        EXPECT_LE(frames, 14);
        EXPECT_EQ(nets()->count(), 0u);
        // Getting the same object back from the pool shows the net was returned to it, not
        // destroyed.
        EXPECT_EQ(takeActorFromPool("FishNetActor" + std::to_string(level)), net);
    }
}

TEST_F(NetTest, AShellOpensTheSpecialAnimationAndTheNetKeepsItsLevel)
{
    // With shell 2, each animation index is the level plus 13; for example, level 7 maps to 20.
    const std::vector<std::pair<int, int>> cases = { { 1, 14 }, { 3, 16 }, { 7, 20 }, { 10, 23 } };
    for (const auto& [level, animation] : cases) {
        FishNetActorBase* net = open(level, 2);
        ASSERT_NE(net, nullptr) << level;
        EXPECT_EQ(net->getAnimationIndex(), animation) << level;
        EXPECT_EQ(net->getLevel(), level) << "the catch uses the real level";
    }
}

TEST_F(NetTest, LevelsWithoutANetClassGiveNoNet)
{
    // No net class or pool exists for these levels.
    for (int level : { 0, 8, 9, 12 }) {
        EXPECT_EQ(open(level), nullptr) << level;
    }
    EXPECT_EQ(nets()->count(), 0u);
}

TEST_F(NetTest, AnInvisibleActiveNetCatchesAfterEveryLoopAnOrdinaryOneOnce)
{
    FishNetActorBase* poison = open(1, 0, false, true);
    FishNetActorBase* ordinary = open(2);
    ASSERT_TRUE(poison && ordinary);
    EXPECT_FALSE(poison->getSprite()->isVisible());
    CCArray* none = CCArray::create();
    // This judge accepts every actor. The fish array is empty, so only the catching state changes.
    auto judgeAll = [](BaseActorBase*, int) { return true; };
    for (int loop = 0; loop < 3; ++loop) {
        poison->judgeFish(none, 0, judgeAll);
        ordinary->judgeFish(none, 0, judgeAll);
        EXPECT_FALSE(poison->isCatching());
        // 14 ticks covers one run of the three entries. The active net starts catching again,
        // while the ordinary net has finished.
        ticks(14);
        EXPECT_TRUE(poison->isCatching()) << "loop " << loop;
        EXPECT_TRUE(poison->isAlive());
        EXPECT_FALSE(ordinary->isCatching());
    }
    EXPECT_FALSE(ordinary->isAlive());
}

TEST_F(NetTest, ParticlesFollowTheNetKindAndTheBulletShell)
{
    const std::vector<std::pair<const char*, int>> files = { { "lizi_weapon_03.plist", 3 },
        { "lizi_weapon_010.plist", 10 }, { "lizi_Tzidan02_01.plist", 21 }, { "lizi_Tzidan01_01.plist", 11 },
        { "lizi_lihua_01.plist", 31 }, { "lizi_lihua_02.plist", 32 }, { "lizi_zidan_04.plist", 4 },
        { "lizi_Tzidan01_02.plist", 12 }, { "lizi_Tzidan02_02.plist", 22 } };
    for (const auto& [name, count] : files) {
        writeParticle(name, count);
    }

    struct Case {
        int level, kind, particles;
        float scale;
    };
    // Fields are the level, the net kind, the expected particle count and the scale. Kind 0 uses
    // the level's own file (level 3 gives 3), kinds 1 and 2 give 21 and 11, kind 3 depends on the
    // level (31 or 32), and kind 4 gives 21 at scale 0.1.
    const std::vector<Case> cases = { { 3, 0, 3, 1 }, { 10, 0, 10, 1 }, { 2, 1, 21, 1 }, { 5, 2, 11, 1 },
        { 3, 3, 31, 1 }, { 4, 3, 32, 1 }, { 1, 4, 21, 0.1f } };
    for (const Case& c : cases) {
        FishNetActorBase* net = open(c.level);
        net->setNetKind(c.kind);
        CCParticleSystem* particle = factory->createNetParticle(net);
        ASSERT_NE(particle, nullptr) << c.level << "/" << c.kind;
        EXPECT_EQ(particle->getTotalParticles(), static_cast<unsigned>(c.particles))
            << c.level << "/" << c.kind;
        EXPECT_FLOAT_EQ(particle->getScaleX(), c.scale);
    }
    FishNetActorBase* net = open(1);
    // Kind 5 has no particle file and gives null.
    net->setNetKind(5);
    EXPECT_EQ(factory->createNetParticle(net), nullptr);

    // Shell 0, 1 and 2 give trails of 4, 22 and 12, each placed at the bullet's start x of 60.
    const std::vector<std::pair<int, int>> trails = { { 0, 4 }, { 1, 22 }, { 2, 12 } };
    for (const auto& [shell, particles] : trails) {
        BulletActor* bullet = fire("BulletActor", 4, CCPoint(60, 70), CCPoint(400, 70), shell);
        CCParticleSystem* trail = factory->createBulletParticle(bullet);
        ASSERT_NE(trail, nullptr) << shell;
        EXPECT_EQ(trail->getTotalParticles(), static_cast<unsigned>(particles));
        EXPECT_EQ(trail->getPosition().x, 60);
    }
    BulletActor* odd = fire("BulletActor", 4, CCPoint(60, 70), CCPoint(400, 70), 3);
    // Shell 3 has no trail.
    EXPECT_EQ(factory->createBulletParticle(odd), nullptr);
}

} // namespace
