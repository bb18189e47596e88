/*
 * Tracks the sprite-frame sheets loaded for reward effects so they can be dropped together. load
 * resolves the name, adds its frames to the shared cache and records the name. unload removes
 * every recorded sheet from the cache and empties the record.
 */
#include "game/actors/RewardEffectSheets.h"

#include <set>
#include <string>

#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "framework/PlaySessionServices.h"

using namespace engine2d;

namespace {

std::set<std::string>& loadedSheets()
{
    static std::set<std::string> sheets;
    return sheets;
}

} // namespace

namespace RewardEffectSheets {

void load(const char* plist)
{
    std::string name = PlaySessionServices::shared().resolveResourceName(plist);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name.c_str());
    // The set holds each resolved name once, so a sheet loaded twice is removed once by unload.
    loadedSheets().insert(name);
}

void unload()
{
    std::set<std::string>& sheets = loadedSheets();
    for (const std::string& name : sheets) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(name.c_str());
    }
    // Clearing the set makes a second unload do nothing until another sheet is loaded.
    sheets.clear();
}

} // namespace RewardEffectSheets
