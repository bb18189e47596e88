#include "game/scenes/StageTracks.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/InputLimits.h"
#include "game/fish/FishGroup.h"
#include "game/settings/GameSetting.h"

using namespace engine2d;

namespace {

// What scaling made of a path.
enum class Scaled { kSound, kOddKinds, kRefused };

// A value times the scale as a whole number; false when it is no number or
// lies beyond what a whole number holds.
bool scaledWhole(float value, float scale, int& whole)
{
    const double scaled = std::trunc(static_cast<double>(value) * scale);
    if (!std::isfinite(scaled) || scaled < INT_MIN || scaled > INT_MAX) {
        return false;
    }
    whole = static_cast<int>(scaled);
    return true;
}

// Scaled and written back the way the tracks are read again: whole numbers;
// null when a coordinate does not fit one.
CCString* scaledPoint(const CCString* text, float scale)
{
    const CCPoint point = CCPointFromString(text->getCString());
    int x = 0;
    int y = 0;
    if (!scaledWhole(point.x, scale, x) || !scaledWhole(point.y, scale, y)) {
        return nullptr;
    }
    return CCString::createWithFormat("{%d,%d}", x, y);
}

// Scales one path entry in place. A value of the wrong kind is left as it
// is (odd kinds); a path with more members than a group takes, or with a
// value that does not scale to a whole number, is refused with one line.
Scaled scalePath(CCDictionary* path, float scale, const std::string& source)
{
    Scaled state = Scaled::kSound;
    if (CCObject* object = path->objectForKey("Offset")) {
        auto* members = dynamic_cast<CCArray*>(object);
        if (!members) {
            state = Scaled::kOddKinds;
        } else if (!InputLimits::withinLimit(
                       members->count(), InputLimits::kMaxGroupMembers, "members", source)) {
            return Scaled::kRefused;
        }
        for (unsigned int i = 0; members && i < members->count(); ++i) {
            auto* member = dynamic_cast<CCDictionary*>(members->objectAtIndex(i));
            auto* offset = member ? dynamic_cast<CCString*>(member->objectForKey("offset")) : nullptr;
            if (!offset) {
                state = Scaled::kOddKinds;
                continue;
            }
            CCString* scaled = scaledPoint(offset, scale);
            if (!scaled) {
                report("%s: an offset out of range; refused", source.c_str());
                return Scaled::kRefused;
            }
            member->setObject(scaled, "offset");
        }
    }
    if (CCObject* object = path->objectForKey("Radius")) {
        auto* radii = dynamic_cast<CCArray*>(object);
        if (!radii) {
            state = Scaled::kOddKinds;
        }
        for (unsigned int i = 0; radii && i < radii->count(); ++i) {
            auto* radius = dynamic_cast<CCString*>(radii->objectAtIndex(i));
            if (!radius) {
                state = Scaled::kOddKinds;
                continue;
            }
            CCString* scaled = scaledPoint(radius, scale);
            if (!scaled) {
                report("%s: a radius out of range; refused", source.c_str());
                return Scaled::kRefused;
            }
            radii->replaceObjectAtIndex(i, scaled);
        }
    }
    if (CCObject* object = path->objectForKey("speed")) {
        auto* speed = dynamic_cast<CCString*>(object);
        int scaled = 0;
        if (!speed) {
            state = Scaled::kOddKinds;
        } else if (!scaledWhole(static_cast<float>(speed->intValue()), scale, scaled)) {
            report("%s: a speed out of range; refused", source.c_str());
            return Scaled::kRefused;
        } else {
            path->setObject(CCString::createWithFormat("%d", scaled), "speed");
        }
    }
    return state;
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
    std::vector<std::string> refused;
    for (const CCDictElement& element : *file) {
        auto* path = dynamic_cast<CCDictionary*>(element.getObject());
        const Scaled state = path
            ? scalePath(path, scale, "track file " + name + ": " + element.getStrKey())
            : Scaled::kOddKinds;
        if (state == Scaled::kOddKinds) {
            report("track file %s: %s is not a path of the expected kinds; it is kept as it reads",
                name.c_str(), element.getStrKey());
        } else if (state == Scaled::kRefused) {
            refused.emplace_back(element.getStrKey());
        }
    }
    // A refused path is left out: it puts no fish in play.
    for (const std::string& path : refused) {
        file->removeObjectForKey(path);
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
