// The laser and the lightning storm as the weapon manager brings them up in
// the main game: their one shot, the stored super weapons, the laser taken
// from the stock, the storm's charge and bolt on each device, the selector
// arrows, and shots that fall outside play.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "game/ActorGroups.h"
#include "game/fish/FishServices.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/ToolTip.h"
#include "game/weapons/LevinStormBulletActor.h"
#include "game/weapons/RayBulletActor.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSpecialLevinStorm.h"
#include "game/weapons/WeaponSpecialRay.h"
#include "framework/sprites/QNSprite.h"
#include "tests/game/StandInPlaySession.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/weapons/WeaponFixture.h"

using namespace engine2d;

namespace {

// Frames at 60 a second: a special weapon coming up (1.0 s down, 1.0 s up)
// and the stored cannon's return (2.0 s down, 1.0 s up), with frames to
// spare; the laser's shot ends 3 s after the tap (180 frames), the storm
// throws 2 s after it (120) and finishes 2 s after the throw.
constexpr int kUpFrames = 125;
// 185 frames are 120 down and 60 up plus five.
constexpr int kBackFrames = 185;
constexpr int kLaserShotFrames = 180;
constexpr int kStormStepFrames = 120;
// Each moment is checked with this slack on either side: still not done 3 frames before, and done
// 3 frames after.
constexpr int kMargin = 3;
// Two game controller marks come from the ports: 2 counts as in play and 3 as the pause menu.
constexpr int kPlaying = 2;
constexpr int kPauseMenu = 3;

// The game scene as the special weapons see it.
struct SpecialSession : velorin_test::StandInPlaySession {
    explicit SpecialSession(QNScene* scene)
        : StandInPlaySession(scene)
    {
    }

    CCLayer* getHudLayer() const override { return hud; }
    bool isTutorialRunning() const override { return false; }
    // The laser reads this armed flag, and the last stored shot clears it through the setter.
    bool isSuperWeaponArmed() const override { return armed; }
    void setSuperWeaponArmed(bool on) override { armed = on; }
    // Returns the manager that raise puts in the session.
    WeaponManager* getWeaponManager() override { return manager; }
    void shakeForStorm() override { ++shakes; }
    // The seat is recorded and the shared player's charge is zeroed, so a test can check both.
    void clearLaserCharge(int seat) override
    {
        clearedSeats.push_back(seat);
        PlayerActorBase::sharedPlayerActor()->setLaserChargeValue(0);
    }

    CCLayer* hud = nullptr;
    WeaponManager* manager = nullptr;
    bool armed = false;
    int shakes = 0;
    std::vector<int> clearedSeats;
};

// The score bar's markers and the game controller's mark.
struct SpecialPorts : velorin_test::FakeServices, FishServices {
    void hideStoredSuperWeaponMarker() override { ++markersHidden; }
    void hideNormalWeaponButton() override { ++normalButtonsHidden; }
    // std::exchange hands back the backpack flag once and leaves it false.
    bool takeLaserArmedFromBackpack() override { return std::exchange(backpackLaser, false); }
    int gameControllerMark() override { return mark; }

    int mark = kPlaying;
    bool backpackLaser = false;
    int markersHidden = 0, normalButtonsHidden = 0;
};

class WeaponSpecialTest : public velorin_test::WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        // The device profile is saved here and put back in TearDown, because the bolt test changes
        // it.
        savedDevice = deviceProfile();
        prepareSpecialWeapons();
        // The same ports object is installed as both the general services and the fish services;
        // TearDown uninstalls both.
        velorin_test::installServices(&ports);
        FishServices::install(&ports);
        game = std::make_unique<SpecialSession>(scene);
        game->hud = CCLayer::create();
        // The HUD layer goes into the running scene at z 10.
        scene->getCCScene()->addChild(game->hud, 10);
        player->setPlaySession(game.get());
        // Game mode 2 is what the arrows respond to; the two-player test switches to mode 3.
        player->setGameMode(2);
    }

    void TearDown() override
    {
        // The manager is released before the HUD layer and the services go, in the reverse order
        // of SetUp.
        if (manager) {
            manager->release();
        }
        game->hud->removeFromParentAndCleanup(true);
        player->setPlaySession(nullptr);
        game.reset();
        FishServices::install(nullptr);
        velorin_test::installServices(nullptr);
        setDeviceProfile(savedDevice);
        WeaponTest::TearDown();
    }

    // The manager's special weapon of the kind up and ready.
    template <class Weapon> Weapon* raise(int kind)
    {
        // Each call builds a new manager, so a test that raises more than once releases the
        // previous one first.
        manager = WeaponManager::create(CCPoint(210, 26), 0, game.get());
        if (!manager) {
            return nullptr;
        }
        manager->retain();
        game->manager = manager;
        // The pool is drained so the manager lives by its retain alone.
        CCPoolManager::sharedPoolManager()->pop();
        manager->switchToSpecialWeapon(kind);
        ticks(kUpFrames);
        auto* weapon = dynamic_cast<Weapon*>(manager->getCurrentWeapon());
        // The result is null when the weapon is of another class or is not ready, so a single
        // ASSERT_NE catches both cases.
        return weapon && weapon->isReady() ? weapon : nullptr;
    }

    // The bullets of the class in the scene.
    template <class Bullet> std::vector<Bullet*> bullets()
    {
        std::vector<Bullet*> found;
        CCArray* all = scene->objectsInGroup(ActorGroups::kHeroBullet);
        // A missing group yields an empty list.
        for (unsigned i = 0; all && i < all->count(); ++i) {
            // Only live bullets of the given class are counted.
            if (auto* bullet = dynamic_cast<Bullet*>(all->objectAtIndex(i)); bullet && bullet->isAlive()) {
                found.push_back(bullet);
            }
        }
        return found;
    }

    // The laser's rainbow in the main layer.
    CCNode* rainbow()
    {
        // The rainbow's tag is the main seat added to the beam effect base, one tag per seat.
        return scene->getMainLayer()->getChildByTag(
            WeaponSpecialBase::kMainSeat + WeaponSpecialBase::kBeamEffectTagBase);
    }

    int sounds(const std::string& file)
    {
        int n = 0;
        for (const std::string& played : session.sounds) {
            // Counts how many times this file was played in the session.
            n += played == file;
        }
        return n;
    }

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    SpecialPorts ports;
    std::unique_ptr<SpecialSession> game;
    WeaponManager* manager = nullptr;
    DeviceProfile savedDevice;
};

TEST_F(WeaponSpecialTest, TheLasersOneShotLaysARayAndTheLaserIsRetiredThreeSecondsLater)
{
    auto* laser = raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel);
    ASSERT_NE(laser, nullptr);
    // The charge equals the cost of a shot, so the laser holds exactly one shot.
    EXPECT_EQ(laser->getCharge(), 1500);
    EXPECT_EQ(laser->getShotCost(), 1500);
    EXPECT_EQ(laser->getSeat(), WeaponSpecialBase::kMainSeat);
    ASSERT_NE(rainbow(), nullptr) << "the rainbow glows while the laser is up";
    // The player's charge is set so that clearLaserCharge's effect can be seen.
    player->setLaserCharge(1500);

    manager->fire(CCPoint(300, 250));
    EXPECT_EQ(laser->getCharge(), 0);
    EXPECT_FALSE(laser->isReady()) << "no charge is left for a second shot";
    EXPECT_TRUE(laser->isFiring());
    ASSERT_EQ(bullets<RayBulletActor>().size(), 1u);
    RayBulletActor* ray = bullets<RayBulletActor>()[0];
    EXPECT_EQ(ray->getSeat(), WeaponSpecialBase::kMainSeat);
    EXPECT_EQ(ray->getAnimationIndex(), WeaponSpecialRay::kRayAnimation);
    EXPECT_EQ(ray->getZ(), WeaponSpecialRayBase::kRayZ);
    EXPECT_EQ(sounds("bgm_laser.aif"), 1);
    EXPECT_EQ(game->clearedSeats, std::vector<int> { WeaponSpecialBase::kMainSeat });
    EXPECT_EQ(player->laserCharge().intValue(), 0);
    // The target is kept as text with six decimals.
    EXPECT_EQ(laser->getLastTarget(), "{300.000000,250.000000}");

    // A tap while the shot runs only aims, and aiming is held.
    manager->fire(CCPoint(10, 300));
    // Neither the manager's tap nor a direct fire makes a second ray, and the aim stays on the
    // first point.
    laser->fire(CCPoint(10, 300));
    EXPECT_EQ(bullets<RayBulletActor>().size(), 1u);
    EXPECT_TRUE(laser->getAimPoint().equals(CCPoint(300, 250)));
    ticks(45);
    EXPECT_EQ(game->shakes, 0);
    ticks(5);
    // 0.8 s is 48 frames, so the shake falls between the checks at 45 and 50.
    EXPECT_EQ(game->shakes, 1) << "the screen shakes 0.8 s after the tap";
    EXPECT_TRUE(bullets<RayBulletActor>().empty()) << "the end of its animation took the ray";

    // 180 − 50 − 3 = 127 more frames put the laser at 177 frames after the tap, three short of its
    // end.
    ticks(kLaserShotFrames - 50 - kMargin);
    EXPECT_FALSE(manager->isRestoringCannon());
    ticks(2 * kMargin);
    EXPECT_FALSE(laser->isFiring());
    EXPECT_TRUE(manager->isRestoringCannon()) << "used up, the laser asked to be retired";
    EXPECT_EQ(rainbow(), nullptr);
    EXPECT_EQ(ports.normalButtonsHidden, 1);
    ticks(kBackFrames);
    EXPECT_EQ(manager->getCannonLevel(), 1);
    // The laser has left the HUD layer: only the cannon is in it.
    ASSERT_NE(game->hud->getChildren(), nullptr);
    EXPECT_EQ(game->hud->getChildren()->count(), 1u);
    EXPECT_EQ(manager->getCurrentWeapon()->getParent(), game->hud);
}

// The plain laser's shot, which the game's lasers replace with their own:
// the charge is spent at the tap, the ray comes 2 s later from beside the
// weapon along the sprite's aim, and the finish check 3 s after the ray.
TEST_F(WeaponSpecialTest, ThePlainLaserLaysItsRayTwoSecondsAfterTheTap)
{
    auto* laser = raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel);
    ASSERT_NE(laser, nullptr);
    player->setLaserCharge(1500);
    // This mark under the sprite is removed when the ray comes, as checked below.
    laser->getSprite()->addChild(CCNode::create(), 0, WeaponSpecialRayBase::kSpriteMarkTag);
    // The qualified call runs the base class's shot instead of the game laser's override.
    laser->WeaponSpecialRayBase::fire(CCPoint(300, 250));
    EXPECT_TRUE(laser->isFiring());
    EXPECT_EQ(laser->getCharge(), 0);
    EXPECT_FALSE(laser->isReady());
    EXPECT_EQ(rainbow(), nullptr) << "the rainbow goes with the tap";
    // A second tap while firing spends nothing more.
    laser->WeaponSpecialRayBase::fire(CCPoint(20, 300));
    EXPECT_EQ(laser->getCharge(), 0);

    // At 117 frames there is still no ray and no sound.
    ticks(kStormStepFrames - kMargin);
    EXPECT_TRUE(bullets<RayBulletActor>().empty()) << "the ray waits 2 s";
    EXPECT_EQ(sounds("bgm_laser.aif"), 0);
    // The ray has to appear within six more frames, that is, between 117 and 123 frames after the
    // tap.
    for (int i = 0; i < 2 * kMargin && bullets<RayBulletActor>().empty(); ++i) {
        tick();
    }
    ASSERT_EQ(bullets<RayBulletActor>().size(), 1u);
    RayBulletActor* ray = bullets<RayBulletActor>()[0];
    const CCPoint at = laser->getPosition();
    EXPECT_FLOAT_EQ(ray->getPosition().x, at.x - 20);
    EXPECT_FLOAT_EQ(ray->getPosition().y, at.y);
    // The rotation in degrees is turned into radians; a rotation of 0 gives the direction (0, 1)
    // and a target x equal to the weapon's x.
    const float theta = laser->getSprite()->getRotation() * 3.14159265f / 180;
    EXPECT_NEAR(ray->getDirection().x, std::sin(theta), 1e-4);
    EXPECT_NEAR(ray->getDirection().y, std::cos(theta), 1e-4);
    EXPECT_NEAR(ray->getTarget().x, at.x + std::sin(theta) * 100, 1e-3);
    EXPECT_EQ(ray->getAnimationIndex(), WeaponSpecialRayBase::kPlainRayAnimation);
    EXPECT_EQ(ray->getZ(), WeaponSpecialRayBase::kRayZ);
    EXPECT_EQ(ray->getSeat(), WeaponSpecialBase::kMainSeat);
    EXPECT_EQ(sounds("bgm_laser.aif"), 1);
    EXPECT_EQ(game->clearedSeats, std::vector<int> { WeaponSpecialBase::kMainSeat });
    EXPECT_EQ(player->laserCharge().intValue(), 0);
    EXPECT_EQ(laser->getSprite()->getChildByTag(WeaponSpecialRayBase::kSpriteMarkTag), nullptr);
    tick();
    EXPECT_EQ(game->shakes, 1) << "the screen shakes as the ray comes";

    // 173 more frames leave it still firing just short of 3 s after the ray; nine more frames pass
    // the end.
    ticks(kLaserShotFrames - 2 * kMargin - 1);
    EXPECT_TRUE(laser->isFiring());
    ticks(3 * kMargin);
    EXPECT_FALSE(laser->isFiring());
    EXPECT_TRUE(manager->isRestoringCannon()) << "used up, retired 3 s after the ray";
}

// A ray toward a point given as text, for a seat: in play only.
TEST_F(WeaponSpecialTest, ALaserShotAtAPointGivenAsTextLaysTheSeatsRayInPlayOnly)
{
    // "{300,250}" is read as the point (300, 250). The unreadable "east" still shoots, aimed at
    // (0, 0). Under the pause menu, no ray is laid.
    struct Case {
        const char* name;
        int mark;
        const char* target;
        CCPoint aim;
        bool shot;
    } cases[] = {
        { "in play", kPlaying, "{300,250}", CCPoint(300, 250), true },
        { "unreadable text", kPlaying, "east", CCPoint(0, 0), true },
        { "under the pause menu", kPauseMenu, "{300,250}", CCPoint(300, 250), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's manager is released before raise makes a new one.
        if (manager) {
            manager->release();
        }
        // The mark is in play while the laser comes up, and the case's own mark is set only just
        // before the shot.
        ports.mark = kPlaying;
        auto* laser = raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel);
        ASSERT_NE(laser, nullptr);
        const std::size_t soundsBefore = session.sounds.size();
        game->clearedSeats.clear();
        ports.mark = c.mark;
        // The laser is made not ready, so readiness after the finish check shows whether that
        // check ran.
        laser->setReady(false);
        laser->shootLaserAt(c.target, 1);
        const std::vector<RayBulletActor*> rays = bullets<RayBulletActor>();
        ASSERT_EQ(rays.size(), c.shot ? 1u : 0u);
        EXPECT_EQ(game->clearedSeats, c.shot ? std::vector<int> { 1 } : std::vector<int> {});
        EXPECT_EQ(session.sounds.size(), soundsBefore + (c.shot ? 1 : 0));
        if (c.shot) {
            const CCPoint at = laser->getPosition();
            // The seat's ray starts 10 to the right of the weapon and 20 below it.
            EXPECT_FLOAT_EQ(rays[0]->getPosition().x, at.x + 10);
            EXPECT_FLOAT_EQ(rays[0]->getPosition().y, at.y - 20);
            EXPECT_TRUE(rays[0]->getTarget().equals(c.aim));
            const float length = std::hypot(c.aim.x - at.x, c.aim.y - at.y);
            EXPECT_NEAR(rays[0]->getDirection().x, (c.aim.x - at.x) / length, 1e-4);
            EXPECT_EQ(rays[0]->getSeat(), 1);
            EXPECT_EQ(rays[0]->getAnimationIndex(), WeaponSpecialRayBase::kPlainRayAnimation);
            // The ray is deactivated so that the next case's bullets() finds none.
            rays[0]->deactivate();
        }
        // The finish check follows a shot 3 s on; the charge is whole, so
        // the laser is ready again and stays up.
        ticks(kLaserShotFrames + kMargin);
        EXPECT_EQ(laser->isReady(), c.shot);
        EXPECT_EQ(manager->getCurrentWeapon(), laser);
    }
}

// The ray effect a laser may carry is held while it is set and let go when
// replaced and when the laser goes.
TEST_F(WeaponSpecialTest, ALaserHoldsItsRayEffectUntilReplacedOrGone)
{
    QNSprite* first = QNSprite::create("Item-chaojiwuqi");
    QNSprite* second = QNSprite::create("Item-chaojiwuqi");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // held is each sprite's count before the laser takes it, so every later check is relative to
    // it.
    const unsigned held = first->retainCount();
    // Made with new and ended with release, which has to let go of the effect it holds.
    auto* laser = new WeaponSpecialRayBase();
    EXPECT_EQ(laser->getRayEffect(), nullptr);
    laser->setRayEffect(first);
    EXPECT_EQ(laser->getRayEffect(), first);
    EXPECT_EQ(first->retainCount(), held + 1);
    laser->setRayEffect(second);
    EXPECT_EQ(first->retainCount(), held);
    EXPECT_EQ(second->retainCount(), held + 1);
    laser->release();
    EXPECT_EQ(second->retainCount(), held);
}

TEST_F(WeaponSpecialTest, StoredSuperWeaponsKeepTheLaserUpUntilTheLastOne)
{
    setIntegerSetting("k_supperWeaponNum", 3);
    // Three stored shots of 1500 and 700 saved beyond them.
    setIntegerSetting("k_supperWeaponTotalSave", 3 * 1500 + 700);
    game->armed = true;
    auto* laser = raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel);
    ASSERT_NE(laser, nullptr);

    // Each shot takes one stored shot and 1500: kept-in-store goes 3000, 1500, 0, and the total
    // goes 4500 + 700 − 1500 = 3700, then 2200, then 700.
    struct Shot {
        int storedLeft, keptInStore, totalSaved;
        bool lastOne;
    } shots[] = {
        { 2, 3000, 3700, false },
        { 1, 1500, 2200, false },
        { 0, 0, 700, true },
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.storedLeft);
        ASSERT_TRUE(laser->isReady());
        manager->fire(CCPoint(240, 300));
        EXPECT_EQ(getIntegerSetting("k_supperWeaponNum", -1), shot.storedLeft);
        EXPECT_EQ(getIntegerSetting("k_supperWeaponSaveNormal", -1), shot.keptInStore);
        EXPECT_EQ(getIntegerSetting("k_supperWeaponTotalSave", -1), shot.totalSaved);
        // What was saved beyond the stored shots waits to come back with the
        // cannon.
        EXPECT_EQ(getIntegerSetting("OldLaserNum", -1), 700);
        // The score bar's marker is hidden only on the last stored shot.
        EXPECT_EQ(ports.markersHidden, shot.lastOne ? 1 : 0);
        ticks(kLaserShotFrames + kMargin);
        // Only after the last shot is the cannon restored, the armed flag cleared and the rainbow
        // gone.
        EXPECT_EQ(manager->isRestoringCannon(), shot.lastOne);
        EXPECT_EQ(game->armed, !shot.lastOne);
        EXPECT_EQ(rainbow() != nullptr, !shot.lastOne);
    }
    // The three rays shook the screen three times.
    EXPECT_EQ(game->shakes, 3) << "each of the three rays shook the screen";
}

// A stored total planted in the settings (an edited file) is held when it
// is read: the last stored shot sets aside only what the game can hold, and
// neither the catches after it nor the cannon's return giving the set-aside
// charge back runs past the bound. A planted largest int once wrapped the
// charge on the first catch after the cannon came back.
TEST_F(WeaponSpecialTest, APlantedSuperWeaponTotalLeavesACatchAndTheCannonsReturnWithinTheBound)
{
    constexpr int kMax = CountLimits::kMaxCount;
    constexpr int kUnit = 1500;
    constexpr int kCatch = 300;
    // A planted INT_MAX sets aside kMax − 1500, while INT_MIN and −1 set aside 0.
    struct Case {
        int planted;
        int setAside; // beyond the stored shot
    } cases[] = {
        { INT_MAX, kMax - kUnit },
        { INT_MIN, 0 },
        { -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted);
        // OldLaserNum is cleared so that only this case's set-aside is read back.
        setIntegerSetting("OldLaserNum", 0);
        setIntegerSetting("k_supperWeaponNum", 1);
        setIntegerSetting("k_supperWeaponTotalSave", c.planted);
        player->setLaserCharge(0);
        game->armed = true;
        if (manager) {
            manager->release();
            manager = nullptr;
        }
        ASSERT_NE(raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel), nullptr);
        manager->fire(CCPoint(240, 300));
        EXPECT_EQ(getIntegerSetting("OldLaserNum", -1), c.setAside);
        // The total reads back as the set-aside, never below 0.
        EXPECT_EQ(getIntegerSetting("k_supperWeaponTotalSave", -1), std::max(0, c.setAside));
        player->addCatchScore(kCatch, 0, 1, 1);
        EXPECT_EQ(player->laserCharge().intValue(), kCatch);
        // 180 + 185 + 3 frames let the shot end and the cannon return.
        ticks(kLaserShotFrames + kBackFrames + kMargin);
        ASSERT_FALSE(manager->isRestoringCannon());
        EXPECT_EQ(player->laserCharge().intValue(), c.setAside + kCatch) << "the set-aside charge given back";
        player->addCatchScore(kUnit * 10, 0, 1, 1);
        // The capped sum for INT_MAX is (kMax − 1500) + 300 + 15000, which is over kMax, so the
        // charge reads kMax.
        EXPECT_EQ(player->laserCharge().intValue(), std::min(kMax, c.setAside + kCatch + kUnit * 10));
    }
}

TEST_F(WeaponSpecialTest, ALaserArmedFromTheStockTakesOneLaserOnItsFirstShotOnly)
{
    // With UseLaser at 2 and five lasers, the first shot moves these to UseLaser 3 and LaserNum 4.
    setIntegerSetting("UseLaser", 2);
    player->setLaserNum(5);
    auto* laser = raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel);
    ASSERT_NE(laser, nullptr);
    manager->fire(CCPoint(240, 300));
    EXPECT_EQ(getIntegerSetting("UseLaser", 0), 3);
    EXPECT_EQ(getIntegerSetting("LaserNum", 0), 4);
    // A second tap while firing changes nothing.
    laser->fire(CCPoint(100, 300));
    EXPECT_EQ(getIntegerSetting("UseLaser", 0), 3);
    EXPECT_EQ(getIntegerSetting("LaserNum", 0), 4);
    EXPECT_EQ(laser->getCharge(), 0);
    EXPECT_EQ(bullets<RayBulletActor>().size(), 1u);
}

TEST_F(WeaponSpecialTest, ALaserArmedFromTheBackpackTakesItsLaserWithTheShot)
{
    player->setLaserNum(2);
    // The backpack reports the laser as armed once, and the shot takes one of the two lasers and
    // uses up that flag.
    ports.backpackLaser = true;
    ASSERT_NE(raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel), nullptr);
    manager->fire(CCPoint(240, 300));
    EXPECT_EQ(getIntegerSetting("LaserNum", 0), 1);
    EXPECT_FALSE(ports.backpackLaser);
}

TEST_F(WeaponSpecialTest, ATapDuringTheStormsChargeIsIgnoredAndOneBoltFollows)
{
    auto* storm = raise<WeaponSpecialLevinStorm>(WeaponManagerBase::kStormLevel);
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->getLevel(), WeaponManagerBase::kStormLevel);
    player->setLaserCharge(1500);
    // The tap charges the storm, puts the charge effect on its sprite and spends its charge.
    manager->fire(CCPoint(300, 280));
    EXPECT_TRUE(storm->isCharged());
    EXPECT_NE(storm->getSprite()->getChildByTag(WeaponSpecialLevinStormBase::kChargeEffectTag), nullptr);
    EXPECT_EQ(storm->getCharge(), 0);
    ticks(30);
    storm->fire(CCPoint(20, 200));
    // The tap 30 frames later leaves the first target in place.
    EXPECT_TRUE(storm->getTarget().equals(CCPoint(300, 280)));
    EXPECT_EQ(storm->getCharge(), 0);
    EXPECT_TRUE(bullets<LevinStormBulletActor>().empty()) << "the bolt waits for the charge";

    // 120 − 30 + 3 = 93 more frames reach 123 after the first tap, when the bolt must be out.
    ticks(kStormStepFrames - 30 + kMargin);
    ASSERT_EQ(bullets<LevinStormBulletActor>().size(), 1u);
    EXPECT_TRUE(bullets<LevinStormBulletActor>()[0]->getTarget().equals(CCPoint(300, 280)));
    EXPECT_FALSE(storm->isCharged());
    EXPECT_EQ(storm->getSprite()->getChildByTag(WeaponSpecialLevinStormBase::kChargeEffectTag), nullptr);
    EXPECT_EQ(sounds("LevinStorm_shooting_sound.wav"), 1);
    // The fake effect player numbers its sounds from 1.
    const std::string shooting = "LevinStorm_shooting_sound.wav";
    const auto played = std::find(session.sounds.begin(), session.sounds.end(), shooting);
    // The fake player's ids start at 1, so the id is the sound's position plus one.
    EXPECT_EQ(storm->getShootingSoundId(), static_cast<unsigned int>(played - session.sounds.begin() + 1))
        << "the id its sound plays under";
    EXPECT_EQ(game->clearedSeats.size(), 1u);
    EXPECT_EQ(player->laserCharge().intValue(), 0);

    // 114 frames after the throw the storm is not yet retired; six more frames pass its 2 s end.
    ticks(kStormStepFrames - 2 * kMargin);
    EXPECT_FALSE(manager->isRestoringCannon());
    ticks(2 * kMargin);
    EXPECT_TRUE(manager->isRestoringCannon()) << "retired 2 s after the throw";
    EXPECT_FALSE(storm->isFiring());
}

TEST_F(WeaponSpecialTest, TheBoltStartsAndFliesByTheDevice)
{
    struct Case {
        const char* device;
        bool tablet;
        float offset, speed;
    } cases[] = {
        { "phone", false, -26, 600 },
        { "tablet", true, 0, 1200 },
    };
    // A phone's bolt starts 26 to the left of the storm and flies at 600; a tablet's starts at the
    // storm and flies at 1200.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        setDeviceProfile({ c.tablet, 2.0f });
        if (manager) {
            manager->release();
        }
        auto* storm = raise<WeaponSpecialLevinStorm>(WeaponManagerBase::kStormLevel);
        ASSERT_NE(storm, nullptr);
        const CCPoint at = storm->getPosition();
        // The aim is straight up, 200 above the storm.
        manager->fire(CCPoint(at.x, at.y + 200));
        ticks(kStormStepFrames - kMargin);
        ASSERT_TRUE(bullets<LevinStormBulletActor>().empty());
        // The throw is the next frame's; the bolt is seen before it moves.
        for (int i = 0; i < 2 * kMargin && bullets<LevinStormBulletActor>().empty(); ++i) {
            tick();
        }
        ASSERT_EQ(bullets<LevinStormBulletActor>().size(), 1u);
        LevinStormBulletActor* bolt = bullets<LevinStormBulletActor>()[0];
        EXPECT_FLOAT_EQ(bolt->getPosition().x, at.x + c.offset);
        EXPECT_FLOAT_EQ(bolt->getPosition().y, at.y);
        EXPECT_FLOAT_EQ(bolt->getSpeed(), c.speed);
        // The bolt is ended, and the rest of the storm and the cannon's return are run out before
        // the next case.
        bolt->deactivate();
        ticks(kStormStepFrames + kBackFrames);
    }
}

TEST_F(WeaponSpecialTest, TheRightArrowNeverSwitchesAndTheLeftOneIsRefusedWhileASpecialWeaponIsUp)
{
    // The selection is set to the storm, so the arrows would have another weapon to switch to.
    setIntegerSetting("CurrentSpecialWeaponSelected", WeaponManagerBase::kStormLevel);
    auto* laser = raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel);
    ASSERT_NE(laser, nullptr);
    CCNode* root = scene->getCCScene();
    struct Case {
        const char* arrow;
        // Each case holds a pointer to the member handler for its arrow.
        void (WeaponSpecialBase::*press)(CCObject*);
        bool flipped;
    } cases[] = {
        { "right", &WeaponSpecialBase::onRightArrow, true },
        { "left", &WeaponSpecialBase::onLeftArrow, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        (laser->*c.press)(nullptr);
        // Either arrow shows the tip in the main layer.
        EXPECT_NE(scene->getMainLayer()->getChildByTag(ToolTip::kTipTag), nullptr);
        auto* effect = dynamic_cast<CCSprite*>(root->getChildByTag(WeaponSpecialBase::kArrowEffectTag));
        ASSERT_NE(effect, nullptr);
        // The right arrow's effect is flipped and the left one's is not.
        EXPECT_EQ(effect->isFlipX(), c.flipped);
        ticks(20);
        EXPECT_EQ(root->getChildByTag(WeaponSpecialBase::kArrowEffectTag), nullptr)
            << "four frames, then gone";
        ticks(kUpFrames);
        // Neither arrow switched the weapon, even after a full switch time.
        EXPECT_EQ(manager->getCurrentWeapon(), laser);
        EXPECT_FALSE(manager->isSwitching());
    }
}

TEST_F(WeaponSpecialTest, TheArrowsDoNothingInTheTwoPlayerMode)
{
    auto* laser = raise<WeaponSpecialRay>(WeaponManagerBase::kLaserLevel);
    ASSERT_NE(laser, nullptr);
    // The mode is changed after the laser is up, so only the arrows' handling of the mode is under
    // test.
    player->setGameMode(3);
    laser->onLeftArrow(nullptr);
    laser->onRightArrow(nullptr);
    EXPECT_EQ(scene->getMainLayer()->getChildByTag(ToolTip::kTipTag), nullptr);
    EXPECT_EQ(scene->getCCScene()->getChildByTag(WeaponSpecialBase::kArrowEffectTag), nullptr);
}

// Under the pause menu no ray or bolt comes and nothing of the player's is
// spent, but the shot ends: the weapon does not stay firing and, used up,
// is retired as after a shot in play.
TEST_F(WeaponSpecialTest, AShotOutsidePlayEndsWithoutARayOrBolt)
{
    struct Case {
        const char* weapon;
        int kind;
        // The laser's shot ends at 180 frames and the storm's at 2 × 120 = 240.
        int endFrames;
    } cases[] = {
        { "laser", WeaponManagerBase::kLaserLevel, kLaserShotFrames },
        { "storm", WeaponManagerBase::kStormLevel, 2 * kStormStepFrames },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        if (manager) {
            manager->release();
        }
        // The mark is in play while the weapon comes up, so raise succeeds, and then the pause
        // mark is set just before the shot.
        ports.mark = kPlaying;
        auto* special = raise<WeaponSpecialBase>(c.kind);
        ASSERT_NE(special, nullptr);
        player->setLaserCharge(1500);
        ports.mark = kPauseMenu;
        manager->fire(CCPoint(240, 300));
        ticks(c.endFrames - kMargin);
        EXPECT_TRUE(special->isFiring());
        ticks(2 * kMargin);
        EXPECT_FALSE(special->isFiring());
        EXPECT_TRUE(manager->isRestoringCannon());
        EXPECT_TRUE(bullets<RayBulletActor>().empty());
        EXPECT_TRUE(bullets<LevinStormBulletActor>().empty());
        EXPECT_TRUE(game->clearedSeats.empty());
        // The player's charge of 1500 is left as it was.
        EXPECT_EQ(player->laserCharge().intValue(), 1500);
        EXPECT_EQ(game->shakes, 0);
        ticks(kBackFrames);
        EXPECT_EQ(manager->getCannonLevel(), 1);
    }
}

} // namespace
