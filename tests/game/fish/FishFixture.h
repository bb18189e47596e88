// A play world for fish: the actor world with the fish kinds registered, a
// small sprite for every kind (a swim loop, a death, an inflation and a
// deflation, each frame with one collision box and two marker points 10
// points either side of the centre), fake fish services, and the game
// settings' values the tests change put back afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "game/GameRandom.h"
#include "game/fish/BaseFishActor.h"
#include "game/fish/FishClasses.h"
#include "game/fish/FishServices.h"
#include "game/player/PlayerActor.h"
#include "game/ports/AnalyticsPort.h"
#include "game/settings/GameSetting.h"
#include "tests/game/actors/ActorFixture.h"

namespace velorin_test {

// The sprite data names of the kinds, as their classes name them.
inline const std::vector<std::string> kFishSpriteNames
    = { "shark", "gshayu", "lantern", "progy", "amphiprion", "puffer", "croaker", "ray", "chelonian", "bream",
          "angelfish", "smallfishactor", "marlins", "gmarlins", "grouper", "pomfret" };

// Frames of 100 ms: the swim loops over two, the others play two once.
inline assets::SpriteFile fishSprite()
{
    assets::SpriteFile file;
    file.images.push_back({ 0, 0, 10, 10 });
    assets::SpriteFrame frame;
    frame.parts.push_back(assets::SpritePart {});
    frame.collision = assets::SpriteCollision { { -20, -10, 40, 20 }, { { -20, -10, 40, 20 } }, {} };
    frame.points = { { -10, 0 }, { 10, 0 } };
    file.frames.push_back(frame);
    for (bool loop : { true, false, false, true, false }) {
        file.animations.push_back({ loop, { { 0, 100 }, { 0, 100 } } });
    }
    return file;
}

class FakeFishServices : public FishServices {
public:
    FishNetActorBase* spawnPoisonNet(const engine2d::CCPoint& at) override
    {
        poisonNetsAt.push_back(at);
        return poisonNet;
    }
    void showLevelUpPrompt() override { ++levelUpPrompts; }
    void setChestOrigin(int variant, const engine2d::CCPoint&) override { chestOrigins.push_back(variant); }
    bool isSceneFormationPhase() override { return formationPhase; }
    // Records the nets the fish open; none is made.
    FishNetActorBase* createFishNet(
        const engine2d::CCPoint& at, int level, int shellKind, int seat, int, int) override
    {
        openedNets.push_back({ at, level, shellKind, seat });
        return nullptr;
    }

    struct OpenedNet {
        engine2d::CCPoint at;
        int level, shellKind, seat;
    };
    std::vector<OpenedNet> openedNets;
    FishNetActorBase* poisonNet = nullptr;
    std::vector<engine2d::CCPoint> poisonNetsAt;
    std::vector<int> chestOrigins;
    int levelUpPrompts = 0;
    bool formationPhase = false;
};

class FakeAnalytics : public AnalyticsPort {
public:
    void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override
    {
        events.push_back({ name, parameters });
    }
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

class FishTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        registerFishClasses();
        FishServices::install(&fishServices);
        AnalyticsPort::install(&analytics);
        const std::string image = readFile(bundle.path() + "/sheet.png");
        for (const char* sheet : { "FishActor-Shark.png", "FishActor-Mid.png", "FishActor-Large.png",
                 "FishActor-Small.png", "FishActor-Marlin.png", "butterfly.png" }) {
            bundle.write(sheet, image);
        }
        for (const std::string& name : kFishSpriteNames) {
            writeSprite(name, fishSprite());
        }
        writeSprite("coin", boxSprite({}));
        GameSetting* settings = GameSetting::sharedGameSetting();
        savedCounter = settings->getCatchCounter();
        // The first rolls of a count are sure catches: every test starts
        // the count afresh, whatever ran before it.
        settings->setCatchCounter(0);
        savedScores = settings->fishScore;
    }

    void TearDown() override
    {
        GameSetting* settings = GameSetting::sharedGameSetting();
        settings->setCatchCounter(savedCounter);
        settings->fishScore = savedScores;
        GameRandom::setSource(nullptr);
        FishServices::install(nullptr);
        AnalyticsPort::install(nullptr);
        ActorTest::TearDown();
    }

    // A path dictionary of texts, as the track plists give it.
    static engine2d::CCDictionary* path(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        engine2d::CCDictionary* dictionary = engine2d::CCDictionary::create();
        for (const auto& [key, value] : entries) {
            dictionary->setObject(engine2d::CCString::create(value.c_str()), key);
        }
        return dictionary;
    }

    // A fish of the class from its pool, set up from the path at a point and
    // in play, as the fish groups do it.
    BaseFishActor* swimmer(const std::string& className, const engine2d::CCPoint& at,
        engine2d::CCDictionary* config = nullptr, bool headingRight = true)
    {
        createActorPool(className);
        auto* fish = dynamic_cast<BaseFishActor*>(takeActorFromPool(className));
        if (!fish) {
            return nullptr;
        }
        fish->setPosition(at);
        fish->setHeadingRight(headingRight);
        fish->applyTrackConfig(config ? config : path({ { "speed", "100" }, { "MoveDict", "0" } }));
        fish->startMoving();
        fish->activate();
        scene->addObject(fish);
        return fish;
    }

    // Frames in which the play session ticks the fish.
    void swim(BaseFishActor* fish, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            tick();
            fish->update(static_cast<float>(engine2d::FrameClock::kRefreshPeriod));
        }
    }

    FakeFishServices fishServices;
    FakeAnalytics analytics;
    int savedCounter = 0;
    std::vector<int> savedScores;
};

} // namespace velorin_test
