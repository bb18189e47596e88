// The play world of the actor tests with the fish kinds registered: each
// kind's sprite is a one-frame box on the fixture's sheet, and every fish
// class has its pool.
#pragma once

#include <string>

#include "assets/writers/PlistWriter.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/fish/FishClasses.h"
#include "game/player/PlayerActor.h"
#include "tests/game/actors/ActorFixture.h"

namespace velorin_test {

class FishWorld : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        registerFishClasses();
        for (const char* sprite :
            { "shark", "gshayu", "lantern", "progy", "amphiprion", "puffer", "croaker", "ray", "chelonian",
                "bream", "angelfish", "smallfishactor", "marlins", "gmarlins", "grouper", "pomfret" }) {
            writeSprite(sprite, boxSprite({ { -5, -5, 10, 10 } }));
        }
        for (const char* sheet : { "FishActor-Shark.png", "FishActor-Mid.png", "FishActor-Large.png",
                 "FishActor-Small.png", "FishActor-Marlin.png", "butterfly.png" }) {
            bundle.write(sheet, readFile(bundle.path() + "/sheet.png"));
        }
        for (const char* name : kFishClassNames) {
            createActorPool(name);
        }
    }

    void TearDown() override
    {
        GameRandom::setSource(nullptr);
        ActorTest::TearDown();
    }

    void writePlist(const std::string& name, const assets::PlistValue& root)
    {
        bundle.write(name, assets::plistXml(root));
    }

    // The fish in play.
    unsigned int fishCount() { return scene->objectsInGroup(ActorGroups::kFish)->count(); }

    PlayerActorBase* player() { return PlayerActor::sharedPlayerActor(); }
};

} // namespace velorin_test
