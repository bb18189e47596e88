#include "game/scenes/StageTracks.h"

#include <cmath>
#include <cstdio>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"
#include "game/fish/FishGroup.h"
#include "game/settings/GameSetting.h"

using namespace engine2d;

namespace {

// Scaled and written back the way the tracks are read again: whole numbers.
CCString* scaledPoint(const CCString* text, float scale)
{
    const CCPoint point = CCPointFromString(text->getCString());
    return CCString::createWithFormat("{%d,%d}", static_cast<int>(std::trunc(point.x * scale)),
        static_cast<int>(std::trunc(point.y * scale)));
}

// Scales one path entry in place; false when a value of it has the wrong
// kind (that value is left as it is).
bool scalePath(CCDictionary* path, float scale)
{
    bool sound = true;
    if (CCObject* object = path->objectForKey("Offset")) {
        auto* members = dynamic_cast<CCArray*>(object);
        sound = members != nullptr;
        for (unsigned int i = 0; members && i < members->count(); ++i) {
            auto* member = dynamic_cast<CCDictionary*>(members->objectAtIndex(i));
            auto* offset = member ? dynamic_cast<CCString*>(member->objectForKey("offset")) : nullptr;
            if (!offset) {
                sound = false;
                continue;
            }
            member->setObject(scaledPoint(offset, scale), "offset");
        }
    }
    if (CCObject* object = path->objectForKey("Radius")) {
        auto* radii = dynamic_cast<CCArray*>(object);
        sound = sound && radii != nullptr;
        for (unsigned int i = 0; radii && i < radii->count(); ++i) {
            auto* radius = dynamic_cast<CCString*>(radii->objectAtIndex(i));
            if (!radius) {
                sound = false;
                continue;
            }
            radii->replaceObjectAtIndex(i, scaledPoint(radius, scale));
        }
    }
    if (CCObject* object = path->objectForKey("speed")) {
        auto* speed = dynamic_cast<CCString*>(object);
        if (speed) {
            path->setObject(CCString::createWithFormat("%d",
                                static_cast<int>(std::trunc(static_cast<float>(speed->intValue()) * scale))),
                "speed");
        } else {
            sound = false;
        }
    }
    return sound;
}

} // namespace

bool addTrackFile(const std::string& name)
{
    const std::string::size_type mark = name.find('_');
    const std::string::size_type suffix = name.rfind(".plist");
    if (!CCAssert(mark != std::string::npos && suffix != std::string::npos && mark + 1 < suffix,
            "a track file is named Track<list>_<n>.plist")) {
        return false;
    }
    const std::string key = "Track" + name.substr(mark + 1, suffix - mark - 1);
    CCDictionary* tracks = FishGroup::sharedFishGroup()->getTrackDict();
    CCDictionary* file = CCDictionary::createWithContentsOfFile(name.c_str());
    if (!tracks || !file || file->count() == 0) {
        report("track file %s holds no paths; %s is left out", name.c_str(), key.c_str());
        return false;
    }
    const float scale = GameSetting::sharedGameSetting()->getScaleFactor();
    for (const CCDictElement& element : *file) {
        auto* path = dynamic_cast<CCDictionary*>(element.getObject());
        if (!path || !scalePath(path, scale)) {
            report("track file %s: %s is not a path of the expected kinds; it is kept as it reads",
                name.c_str(), element.getStrKey());
        }
    }
    tracks->setObject(file, key);
    return true;
}

void loadStageTracks(int stage)
{
    const int list = stage == 2 ? 2 : 1;
    for (int n = 1; n <= 25; ++n) {
        if (n > 15 && n < 21) {
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "Track%d_%d.plist", list, n);
        addTrackFile(name);
    }
}
