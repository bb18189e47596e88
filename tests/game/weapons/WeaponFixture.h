// The play world of the actor tests with the weapons' sheets and sprites:
// every animation of a weapon sprite shows three 100 ms entries of one frame
// with a 20 x 20 collision box; the nets' animations run once, the bullets'
// loop. A "Fish" is a sprite actor with a 20 x 20 box.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ActorGroups.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/WeaponActorClasses.h"
#include "game/weapons/WeaponBase.h"
#include "tests/framework/TestActors.h"
#include "tests/game/actors/ActorFixture.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/FrameSheet.h"

namespace velorin_test {

// count animations; the ones listed loop.
inline assets::SpriteFile weaponSprite(int count, const std::set<int>& looping)
{
    assets::SpriteFile file = boxSprite({ { -10, -10, 20, 20 } });
    file.animations.clear();
    for (int i = 0; i < count; ++i) {
        file.animations.push_back({ looping.count(i) > 0, { { 0, 100 }, { 0, 100 }, { 0, 100 } } });
    }
    return file;
}

class WeaponTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        registerWeaponActorClasses();
        // Nets 0-6 and 14-20 run once, bullets 7-13 and 22-24 loop.
        writeSprite("Item-chaojiwuqi", weaponSprite(25, { 7, 8, 9, 10, 11, 12, 13, 22, 23, 24 }));
        // 1 the bullet loops; 9 the net and 23 the shell net run once.
        writeSprite("bullet10", weaponSprite(25, { 1, 22, 24 }));
        writeSprite("weapon_lightning_effect3_12", weaponSprite(1, { 0 }));
        writeSprite("Levin_explosion", weaponSprite(1, { 0 }));
        writeSprite("weapon_harpoon", weaponSprite(1, { 0 }));
        writeSprite("xuanwo-hd", weaponSprite(3, { 0, 1, 2 }));
        writeSprite("Fish", boxSprite({ { -10, -10, 20, 20 } }));
        registerActorClass("Fish", &SpriteActor::make);
        for (const char* sheet : { "Item-chaojiwuqi.png", "bullet10.png", "weapon_lightning_effect3_12.png",
                 "Levin_explosion.png", "weapon_harpoon.png", "xuanwo.png" }) {
            bundle.write(sheet, readFile(bundle.path() + "/sheet.png"));
        }
        for (int level : { 1, 2, 3, 4, 5, 6, 7, 10 }) {
            createActorPool("FishNetActor" + std::to_string(level));
        }
        savedRanges = settings->bulletRange;
    }

    void TearDown() override
    {
        settings->bulletRange = savedRanges;
        ActorTest::TearDown();
    }

    // The cannons' frames of every level (a body and a barrel each) in a
    // sheet of the name, the level buttons' pictures, and the bullet pools a
    // cannon takes from.
    void prepareCannons(const std::string& sheet)
    {
        std::vector<std::string> frames;
        for (int level : { 1, 2, 3, 4, 5, 6, 7, 10 }) {
            frames.push_back("actor_cannon1_" + std::to_string(level) + "1.png");
            frames.push_back("actor_cannon1_" + std::to_string(level) + "2.png");
        }
        std::string image = readFile(bundle.path() + "/sheet.png");
        bundle.write(sheet + ".plist", frameSheet(frames));
        bundle.write(sheet + ".png", image);
        for (const char* picture : { "ui_button_63.png", "ui_button_65.png", "ui_button_66.png" }) {
            bundle.write(picture, image);
        }
        createActorPool("BulletActor");
        createActorPool("BulletActor10");
    }

    // The cannons, and the special weapons' frames beside them: the laser
    // and the selector's arrow effect in the cannons' sheet, the storm's and
    // the rainbow's own sheets, the arrows' pictures, and the pools of the
    // ray and the bolt.
    void prepareSpecialWeapons()
    {
        std::string image = readFile(bundle.path() + "/sheet.png");
        std::vector<std::string> frames;
        for (int level : { 1, 2, 3, 4, 5, 6, 7, 10 }) {
            frames.push_back("actor_cannon1_" + std::to_string(level) + "1.png");
            frames.push_back("actor_cannon1_" + std::to_string(level) + "2.png");
        }
        frames.insert(frames.end(), { "actor_cannon_jiguang_01.png", "actor_cannon_jiguang_02.png" });
        std::vector<std::string> storm { "weaponLevinStorm.png" }, idle, charging, rainbow;
        for (int i = 1; i <= 5; ++i) {
            idle.push_back("xl0" + std::to_string(i) + ".png");
            charging.push_back("x0" + std::to_string(i) + ".png");
            rainbow.push_back("caihong_" + std::to_string(i) + ".png");
            if (i <= 4) {
                frames.push_back("ui_prop_jiantou01_" + std::to_string(i) + ".png");
            }
        }
        prepareCannons("cannon");
        for (const auto& [sheet, names] : std::vector<std::pair<std::string, std::vector<std::string>>> {
                 { "cannon", frames }, { "weaponLevinStorm", storm }, { "LevinStorm_xuli1", idle },
                 { "LevinStorm_xuli2", charging }, { "caihong", rainbow } }) {
            bundle.write(sheet + ".plist", frameSheet(names));
            bundle.write(sheet + ".png", image);
        }
        for (const char* picture : { "ui_button_64.png", "ui_prop_jiantou.png" }) {
            bundle.write(picture, image);
        }
        createActorPool("RayBulletActor");
        createActorPool("LevinStormBulletActor");
    }

    // A bullet of the class fired as a weapon fires it: level, activation,
    // level settings, shell, direction toward the target, position, z 100.
    template <class Bullet = BulletActor>
    Bullet* fire(const std::string& className, int level, const engine2d::CCPoint& from,
        const engine2d::CCPoint& to, int shell = 0)
    {
        createActorPool(className);
        auto* bullet = dynamic_cast<Bullet*>(takeActorFromPool(className));
        if (!bullet) {
            return nullptr;
        }
        bullet->setLevel(level);
        bullet->activate();
        bullet->setPosition(from);
        bullet->setTarget(to);
        bullet->loadLevelSettings();
        bullet->setShellKind(shell);
        bullet->setDirection(engine2d::ccpNormalize(engine2d::CCPoint(to.x - from.x, to.y - from.y)));
        bullet->setZ(100);
        scene->addObject(bullet);
        return bullet;
    }

    // One frame of the play session for a bullet: the sprites' tick, then
    // the bullet's own update.
    void frame(BulletActor* bullet)
    {
        tick();
        bullet->update(static_cast<float>(engine2d::FrameClock::kRefreshPeriod));
    }

    BaseActorBase* fish(const engine2d::CCPoint& at) { return spawn<BaseActorBase>("Fish", at); }

    engine2d::CCArray* nets() { return scene->objectsInGroup(ActorGroups::kFishNet); }

    GameSetting* settings = GameSetting::sharedGameSetting();
    std::vector<int> savedRanges;
};

// The weapon managers' world: every weapon's frames, the fake services, and
// the HUD layer in the running scene where a manager puts its weapons.
class HudWeaponTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        prepareSpecialWeapons();
        installServices(&services);
        hud = engine2d::CCLayer::create();
        scene->getCCScene()->addChild(hud, 10);
    }

    void TearDown() override
    {
        hud->removeFromParentAndCleanup(true);
        installServices(nullptr);
        WeaponTest::TearDown();
    }

    // The weapons in the HUD layer, shown or hidden.
    std::vector<WeaponBase*> weaponsInHud()
    {
        std::vector<WeaponBase*> weapons;
        if (engine2d::CCArray* children = hud->getChildren()) {
            for (unsigned i = 0; i < children->count(); ++i) {
                if (auto* weapon = dynamic_cast<WeaponBase*>(children->objectAtIndex(i))) {
                    weapons.push_back(weapon);
                }
            }
        }
        return weapons;
    }

    FakeServices services;
    engine2d::CCLayer* hud = nullptr;
};

} // namespace velorin_test
