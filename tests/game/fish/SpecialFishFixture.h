// A play world for the special fish, the starfish and the prize pop-ups:
// the fish world with a play session that plays in the fixture's scene,
// with a HUD layer, a stage and a round clock the tests set, the pictures
// and sprites of the special fish in the bundle, and the special-fish
// schedule made afresh for every test on a date the tests set.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ActorGroups.h"
#include "game/fish/FishGroup.h"
#include "game/fish/GoldenTroutActor.h"
#include "game/fish/JadePerchActor.h"
#include "game/fish/SpecialFishManage.h"
#include "game/settings/TodayDate.h"
#include "tests/game/fish/FishFixture.h"
#include "tests/support/FrameSheet.h"

namespace velorin_test {

// The session of the fixture's scene: the newest one, so it is current.
class ScenePlaySession : public FakePlaySession {
public:
    QNScene* sessionScene() override { return playScene; }
    int getStage() const override { return stage; }
    bool isPaused() const override { return paused; }
    bool isTutorialRunning() const override { return tutorial; }
    engine2d::CCLayer* getHudLayer() const override { return hud; }

    QNScene* playScene = nullptr;
    engine2d::CCLayer* hud = nullptr;
    int stage = 1;
    bool paused = false;
    bool tutorial = false;
};

class BannerFishServices : public FakeFishServices {
public:
    void showBigCatchBanner(const engine2d::CCPoint& at) override { banners.push_back(at); }
    std::vector<engine2d::CCPoint> banners;
};

class SpecialFishTest : public FishTest {
protected:
    static constexpr int kToday = 20261215;

    void SetUp() override
    {
        FishTest::SetUp();
        FishServices::install(&bannerServices);
        setTodayDateNumber(kToday);
        const std::string image = readFile(bundle.path() + "/sheet.png");
        for (const char* picture : { "prizenum.png", "prizesign1.png", "baoshiyu_shuzi_01.png",
                 "baoshiyu_shuzi_02.png", "baoshiyu_shuzi_03.png", "baoshiyu_tishi.png", "jinzunyu_tishi.png" }) {
            bundle.write(picture, image);
        }
        for (const char* sprite : { "JadePerch", "goldentrout", "ghaixing" }) {
            writeSprite(sprite, fishSprite());
        }
        std::vector<std::string> frames;
        for (const char* series : { "JadePerch_Particles_0%d.png", "JadePerch_IN_Particles_0%d.png",
                 "GemDrop0%d.png", "texiao_daoju_baoshi_%02d.png" }) {
            for (int i = 1; i <= 5; ++i) {
                char name[64];
                std::snprintf(name, sizeof name, series, i);
                frames.push_back(name);
            }
        }
        bundle.write("Item_NetEffects.plist", frameSheet(frames));
        bundle.write("Item_NetEffects.png", image);
        engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Item_NetEffects.plist");
        writeTracks("TrackJadePerch.plist", 2);
        writeTracks("TrackGoldenTrout.plist", 1);
        hud = engine2d::CCLayer::create();
        scene->getCCScene()->addChild(hud, 10);
        playing.playScene = scene;
        playing.hud = hud;
        PlayerActor::sharedPlayerActor()->setRoundTimeLeft(300);
        JadePerchActor::resetLiveCount();
        GoldenTroutActor::resetLiveCount();
        for (const char* pool : { "JadePerchActor", "GoldenTroutActor", "Starfish", "GoldPrizeActor" }) {
            createActorPool(pool);
        }
    }

    void TearDown() override
    {
        SpecialFishManage::purgeSharedSpecialFishManage();
        FishGroup::purgeSharedFishGroup();
        setTodayDateNumber(0);
        FishTest::TearDown();
    }

    // A track plist whose "Track1" has one path of the given number of
    // fish, swimming straight.
    void writeTracks(const std::string& name, int fish)
    {
        std::string offsets;
        for (int i = 0; i < fish; ++i) {
            offsets += "<dict><key>offset</key><string>{" + std::to_string(i * 20)
                + ",0}</string></dict>";
        }
        bundle.write(name,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Track1</key><dict>"
            "<key>Path1</key><dict><key>speed</key><string>100</string><key>MoveDict</key><string>0</string>"
            "<key>Offset</key><array>"
                + offsets + "</array></dict></dict></dict></plist>\n");
    }

    // The fish of a class in play.
    unsigned int inPlay(const std::string& className)
    {
        engine2d::CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
        unsigned int count = 0;
        for (unsigned int i = 0; i < fish->count(); ++i) {
            auto* one = dynamic_cast<BaseFishActorBase*>(fish->objectAtIndex(i));
            count += one && one->definitionName() == className && one->isAlive() ? 1 : 0;
        }
        return count;
    }

    BannerFishServices bannerServices;
    ScenePlaySession playing;
    engine2d::CCLayer* hud = nullptr;
};

} // namespace velorin_test
