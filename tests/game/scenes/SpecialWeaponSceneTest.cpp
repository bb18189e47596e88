// The game scene's answers to the special weapons: the storm's shake swells
// the stage backdrop and leaves it at its size, a shot's clearing of the
// laser charge takes the main player's, whatever seat the weapon shot for, a
// weapon dropped before its shot costs nothing, and a shot under way keeps
// the weapon buttons waiting.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "game/PlaySession.h"
#include "game/player/PlayerActor.h"
#include "game/ports/HudPort.h"
#include "game/scenes/GameBackgroundLayer.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSpecialBase.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

class SpecialWeaponSceneTest : public velorin_test::SceneTest {
protected:
    // The stage backdrop in the scene's root node; one is laid where the
    // scene has none of its own, as the game controller lays it.
    static GameBackgroundLayerBase* backdrop(GameScene* scene)
    {
        CCNode* root = scene->getCCScene();
        for (unsigned i = 0; root->getChildren() && i < root->getChildren()->count(); ++i) {
            if (auto* layer = dynamic_cast<GameBackgroundLayerBase*>(root->getChildren()->objectAtIndex(i))) {
                return layer;
            }
        }
        GameBackgroundLayer* layer = GameBackgroundLayer::create(scene->getStage());
        if (layer) {
            root->addChild(layer, -1, kBackdropTag);
        }
        return layer;
    }

    void ticks(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            tick();
        }
    }

    static constexpr int kBackdropTag = 127;
};

TEST_F(SpecialWeaponSceneTest, TheStormsShakeSwellsTheBackdropAndLeavesItAtItsSize)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    GameBackgroundLayerBase* background = backdrop(scene);
    ASSERT_NE(background, nullptr);

    // The largest scale over the frames of a swell, which then ends.
    auto swell = [&](int frames) {
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            tick();
            largest = std::max(largest, background->getScaleX());
        }
        return largest;
    };
    PlaySession::current()->shakeForStorm();
    EXPECT_NEAR(swell(20), GameBackgroundLayerBase::kPulseScale, 2e-4);
    // A second storm while the swell runs starts it afresh; storms never
    // leave the sea grown.
    PlaySession::current()->shakeForStorm();
    EXPECT_LE(swell(60), GameBackgroundLayerBase::kPulseScale + 1e-6f);
    EXPECT_FLOAT_EQ(background->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(background->getScaleY(), 1.0f);
    leave(scene);
}

TEST_F(SpecialWeaponSceneTest, ClearingTheLaserChargeTakesTheMainPlayersWhateverTheSeat)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    PlayerActorBase* main = PlayerActor::sharedPlayerActor();
    PlayerActorBase* first = PlayerActor::sharedFightPlayer1();
    PlayerActorBase* second = PlayerActor::sharedFightPlayer2();
    for (int seat : { 4, 0, 1, 7 }) {
        SCOPED_TRACE(seat);
        main->setLaserCharge(1500);
        first->setLaserCharge(600);
        second->setLaserCharge(700);
        PlaySession::current()->clearLaserCharge(seat);
        EXPECT_EQ(main->laserCharge().intValue(), 0);
        EXPECT_EQ(first->laserCharge().intValue(), 600);
        EXPECT_EQ(second->laserCharge().intValue(), 700);
    }
    leave(scene);
}

// A special weapon dropped for a cannon (level 1 or 10 may be asked for
// while it rises) was never shot: the backpack's laser and the stored super
// weapon stay in stock, the charge set aside for it comes back, and the next
// weapon owes nothing for it.
TEST_F(SpecialWeaponSceneTest, ASpecialWeaponDroppedForACannonBeforeItsShotSpendsNothing)
{
    for (bool fromBackpack : { true, false }) {
        SCOPED_TRACE(fromBackpack ? "backpack laser" : "stored super weapon");
        GameScene* scene = play(1);
        ASSERT_NE(scene, nullptr);
        WeaponManager* manager = scene->getWeaponManager();
        ScoreBarLayer* bar = scene->getScoreBar();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(bar, nullptr);
        ticks(60);
        ASSERT_FALSE(manager->isSwitching());
        PlayerActorBase* player = PlayerActor::sharedPlayerActor();
        player->setLaserCharge(700);
        setIntegerSetting("LaserNum", 2);
        setIntegerSetting("k_supperWeaponNum", 1);
        setIntegerSetting("UseLaser", 0);
        if (fromBackpack) {
            bar->useLaserFromBackpack();
        } else {
            bar->onSpecialWeaponButton(nullptr);
            EXPECT_TRUE(scene->isSuperWeaponArmed());
        }
        EXPECT_EQ(player->laserCharge().intValue(), 0) << "set aside while the weapon is up";
        ASSERT_TRUE(manager->isSwitchingToSpecial());
        ticks(30);
        manager->changeCannon(1);
        ticks(200);
        EXPECT_EQ(manager->getCannonLevel(), 1);
        EXPECT_FALSE(manager->isSwitchingToSpecial());
        EXPECT_EQ(player->laserCharge().intValue(), 700);
        EXPECT_EQ(getIntegerSetting("OldLaserNum", -1), 0);
        EXPECT_EQ(getIntegerSetting("UseLaser", -1), 0);
        EXPECT_FALSE(scene->isSuperWeaponArmed());
        EXPECT_FALSE(HudPort::shared().takeLaserArmedFromBackpack()) << "the next laser takes no stock";
        if (bar->getNormalWeaponButton()) {
            EXPECT_FALSE(bar->getNormalWeaponButton()->isVisible());
        }
        EXPECT_EQ(getIntegerSetting("LaserNum", -1), 2);
        EXPECT_EQ(getIntegerSetting("k_supperWeaponNum", -1), 1);
        leave(scene);
    }
}

// While the laser's shot runs, neither the super-weapon button nor the
// weapon-type chooser can take the laser away; once the shot is over both
// work again.
TEST_F(SpecialWeaponSceneTest, TheLaserFiringKeepsTheWeaponButtonsWaiting)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    WeaponManager* manager = scene->getWeaponManager();
    ScoreBarLayer* bar = scene->getScoreBar();
    ASSERT_NE(bar, nullptr);
    ticks(60);
    setIntegerSetting("k_supperWeaponNum", 1);
    bar->onSpecialWeaponButton(nullptr);
    ticks(150);
    ASSERT_EQ(manager->getCannonLevel(), WeaponManagerBase::kLaserLevel);
    auto* laser = dynamic_cast<WeaponSpecialBase*>(manager->getCurrentWeapon());
    ASSERT_NE(laser, nullptr);

    laser->setFiring(true);
    bar->openWeaponTypeSwitch();
    EXPECT_EQ(bar->getWeaponTypeSwitch(), nullptr);
    bar->onSpecialWeaponButton(nullptr);
    EXPECT_TRUE(scene->isSuperWeaponArmed());
    EXPECT_FALSE(manager->isRestoringCannon());

    laser->setFiring(false);
    bar->openWeaponTypeSwitch();
    EXPECT_NE(bar->getWeaponTypeSwitch(), nullptr);
    bar->closeWeaponTypeSwitch();
    bar->onSpecialWeaponButton(nullptr);
    EXPECT_FALSE(scene->isSuperWeaponArmed());
    EXPECT_TRUE(manager->isRestoringCannon());
    leave(scene);
}

} // namespace
