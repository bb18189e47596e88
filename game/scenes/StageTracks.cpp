#include "game/scenes/StageTracks.h"

#include <string>

#include "engine2d/cocoa/CCDictionary.h"
#include "game/fish/FishGroup.h"

using namespace engine2d;

void loadStageTracks(int stage)
{
    const std::string list = stage == 2 ? "2" : "1";
    CCDictionary* tracks = FishGroup::sharedFishGroup()->getTrackDict();
    if (!tracks) {
        return;
    }
    for (int n = 1; n <= 25; ++n) {
        if (n > 15 && n < 21) {
            continue;
        }
        const std::string number = std::to_string(n);
        if (CCDictionary* file
            = CCDictionary::createWithContentsOfFile(("Track" + list + "_" + number + ".plist").c_str())) {
            tracks->setObject(file, "Track" + number);
        }
    }
}
