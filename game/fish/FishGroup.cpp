/*
 * Makes the game's single shared fish group and places special groups of fish taken from the actor
 * pools. The members of a group come from the "Offset" list of a path in the loaded track
 * dictionary. Each member is placed at an entry point plus its own offset, set up from the path
 * and added to the scene. Edge groups turn each fish toward the screen and push it outside the
 * edge it enters from. Centred groups are placed around the screen centre. The golden chest fish
 * of the daily reward are retained in s_goldenFish until they stop being alive, leave play or are
 * reset; each removal releases its fish.
 */
#include "game/fish/FishGroup.h"
#include "game/PlaySession.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "framework/QNScene.h"
#include "game/GameRandom.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/TrackDataReader.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"

using namespace engine2d;
using namespace TrackDataReader;

namespace {

FishGroup* s_sharedGroup = nullptr;
// The golden fish of the daily reward that may still be in play (retained).
std::vector<BaseFishActorBase*> s_goldenFish;

void forgetGoldenFish(const std::function<bool(BaseFishActorBase*)>& gone)
{
    // The predicate releases each fish it removes, so every reference that createGoldenFishGroup
    // took is given up exactly once.
    auto end = std::remove_if(s_goldenFish.begin(), s_goldenFish.end(), [&](BaseFishActorBase* fish) {
        if (!gone(fish)) {
            return false;
        }
        fish->release();
        return true;
    });
    s_goldenFish.erase(end, s_goldenFish.end());
}

void logPrizeGroup(int track)
{
    char event[64];
    std::snprintf(event, sizeof event, "event createPrizeFishGroup %d", track);
    AnalyticsPort::shared().logEvent(event, {});
}

// The members of a path's "Offset" with their class taken from the pool,
// as many as the scene's field takes.
template <typename Place> void forEachMember(QNScene* scene, CCDictionary* path, Place place)
{
    CCArray* members = readArray(path, "Offset");
    // The field may take fewer members than the path lists; in that case only the first admitted
    // entries are placed. Entries with no "actorname" string are skipped, but they still count
    // toward that number.
    const unsigned int admitted = members ? BaseFishActorBase::admitToPlay(scene, members->count()) : 0;
    for (unsigned int i = 0; i < admitted; ++i) {
        CCDictionary* member = dictionaryAt(members, i);
        auto* className = member ? dynamic_cast<CCString*>(member->objectForKey("actorname")) : nullptr;
        if (className) {
            place(member, className->getCString());
        }
    }
}

} // namespace

FishGroup* FishGroup::sharedFishGroup()
{
    if (!s_sharedGroup) {
        s_sharedGroup = new FishGroup();
        // The tables are loaded only when the group is first made. The track dictionary stays
        // empty until loadTrackFile replaces it.
        s_sharedGroup->loadTables();
    }
    return s_sharedGroup;
}

void FishGroup::purgeSharedFishGroup()
{
    if (s_sharedGroup) {
        s_sharedGroup->release();
        s_sharedGroup = nullptr;
    }
    // Golden fish are released even when no shared group exists.
    resetGoldenGroupCount();
}

void FishGroup::forgetScene(QNScene* scene)
{
    if (s_sharedGroup && s_sharedGroup->getScene() == scene) {
        s_sharedGroup->setScene(nullptr);
    }
}

int FishGroup::getGoldenGroupCount()
{
    // A fish that left play without being reported no longer counts either.
    forgetGoldenFish([](BaseFishActorBase* fish) { return !fish->isAlive(); });
    return static_cast<int>(s_goldenFish.size());
}

void FishGroup::resetGoldenGroupCount()
{
    forgetGoldenFish([](BaseFishActorBase*) { return true; });
}

void FishGroup::fishLeftPlay(BaseFishActorBase* fish)
{
    forgetGoldenFish([fish](BaseFishActorBase* golden) { return golden == fish; });
}

void FishGroup::loadTrackFile(const std::string& name)
{
    CCDictionary* tracks = CCFileUtils::dictionaryWithContentsOfFile(name.c_str());
    // The old dictionary is released whether or not the new file could be read, so m_trackDict
    // takes whatever the file utility returned.
    if (m_trackDict) {
        m_trackDict->release();
    }
    m_trackDict = tracks;
}

void FishGroup::spawn(int stage) { FishGroupBase::spawn(stage); }

CCPoint FishGroup::edgeEntry(BaseFishActorBase* fish, const CCPoint& entry, float margin, CCPoint& offset)
{
    const CCRect visible = VisibleRect::getVisibleRect();
    float x = entry.x;
    // At or past the right edge, the fish heads left, its offset is mirrored and it starts one
    // margin further right. The left edge is the mirror case. An entry inside the screen is left
    // as it is. The offset is passed by reference, so the caller also sees the mirrored x.
    if (entry.x >= visible.getMaxX()) {
        fish->setHeadingRight(false);
        offset.x = -offset.x;
        x = entry.x + margin;
    } else if (entry.x <= visible.getMinX()) {
        fish->setHeadingRight(true);
        x = entry.x - margin;
    }
    return CCPoint(x, entry.y);
}

void FishGroup::createTrackGroup(int track)
{
    CCDictionary* path = pathOf(track, 1);
    forEachMember(m_scene, path, [&](CCDictionary* member, const char* className) {
        BaseFishActorBase* fish = takeFish(className);
        if (!fish) {
            return;
        }
        if (m_scene) {
            m_scene->addObject(fish);
        }
        CCSpriteBatchNode* batch = fish->getSpriteBatchNode();
        CCTexture2D* texture = batch ? batch->getTexture() : nullptr;
        // The margin is an eighth of the texture width, cut to whole units. For example, a width
        // of 520 gives 65. Without a batch node or texture the margin is 0.
        const float margin = texture ? std::trunc(texture->getContentSize().width * 0.125f) : 0.0f;
        CCPoint offset = readPoint(member, "offset");
        // m_entryPoint is shared by every member and is not moved here, so all members enter at
        // the same edge point and differ only by their offsets.
        const CCPoint at = edgeEntry(fish, m_entryPoint, margin, offset);
        fish->setPosition(CCPoint(at.x + offset.x, at.y + offset.y));
        fish->applyTrackConfig(path);
        fish->startMoving();
        fish->activate();
        CCNode* node = fish->getNode();
        if (node && node->getParent()) {
            // Raising the fish to z order 99 under its parent draws it above lower siblings.
            node->getParent()->reorderChild(node, 99);
        }
        // After the loop, m_lastSizeClass holds the size class of the last fish placed.
        m_lastSizeClass = fish->getSizeClass();
    });
}

void FishGroup::placeCentred(int track)
{
    CCDictionary* path = pathOf(track, 1);
    const CCPoint centre = VisibleRect::center();
    forEachMember(m_scene, path, [&](CCDictionary* member, const char* className) {
        BaseFishActorBase* fish = takeFish(className);
        if (!fish) {
            return;
        }
        const CCPoint offset = readPoint(member, "offset");
        fish->setRadiusOffset(readFloat(member, "radiusOffset"));
        fish->setEntryOffset(offset);
        // Every member targets the centre and starts offset from it, and its radius offset is read
        // from its own entry.
        fish->setTargetPoint(centre);
        fish->setPosition(CCPoint(centre.x + offset.x, centre.y + offset.y));
        fish->applyTrackConfig(path);
        fish->startMoving();
        fish->activate();
        if (m_scene) {
            m_scene->addObject(fish);
        }
        m_lastSizeClass = fish->getSizeClass();
    });
}

void FishGroup::createCentredGroup(int track) { placeCentred(track); }

int FishGroup::createRandomCentredGroup()
{
    PlaySession* session = PlaySession::current();
    // In new path mode no group is made and no event is logged; 0 tells the caller so.
    if (session && session->getMainPlayer()->isNewPathMode()) {
        return 0;
    }
    // This draws one of Tracks 11 to 14.
    const int track = GameRandom::next() % 4 + 11;
    logPrizeGroup(track);
    placeCentred(track);
    return 1;
}

void FishGroup::createPrizeGroup(bool secondCall)
{
    // A track from 5 to 9 is drawn and logged on every call, even when a second call then plays
    // the remembered track instead.
    const int drawn = GameRandom::next() % 5 + 5;
    logPrizeGroup(drawn);
    int track = drawn;
    if (secondCall) {
        // A second call plays the track remembered by the first one and clears it, so a further
        // second call gets track 0.
        track = m_rememberedPrizeTrack;
        m_rememberedPrizeTrack = 0;
    } else {
        m_rememberedPrizeTrack = drawn;
    }
    CCDictionary* path = pathOf(track, 1);
    forEachMember(m_scene, path, [&](CCDictionary* member, const char* className) {
        BaseFishActorBase* fish = takeFish(className);
        if (!fish) {
            return;
        }
        CCPoint offset = readPoint(member, "offset");
        fish->setEntryOffset(offset);
        CCSpriteBatchNode* batch = fish->getSpriteBatchNode();
        // Here the margin is the batch node's full content width, not the eighth of the texture
        // width used by createTrackGroup.
        const float margin = batch ? std::trunc(batch->getContentSize().width) : 0.0f;
        // Each member steps the entry point one margin further out.
        m_entryPoint = edgeEntry(fish, m_entryPoint, margin, offset);
        fish->setPosition(CCPoint(m_entryPoint.x + offset.x, m_entryPoint.y + offset.y));
        fish->applyTrackConfig(path);
        fish->startMoving();
        fish->activate();
        if (m_scene) {
            m_scene->addObject(fish);
        }
        m_lastSizeClass = fish->getSizeClass();
    });
}

CCPoint FishGroup::createGoldenFishGroup(int count)
{
    FishGroup* group = sharedFishGroup();
    PlaySession* session = PlaySession::of(group->m_scene);
    // Golden marlins swim on the marlin stage; every other stage has golden sharks.
    const char* className = session && session->getStage() == 2 ? "GMarlinsFishActor" : "GSharkActor";
    // The path is Path1 of the shark's size-class track (Track 3), and the offset of its first
    // member is used for every golden fish.
    CCDictionary* path = group->pathOf(group->sizeClassOf("SharkActor"), 1);
    CCArray* members = readArray(path, "Offset");
    const CCPoint firstOffset = readPoint(dictionaryAt(members, 0), "offset");
    CCArray* chestRows = CCFileUtils::arrayWithContentsOfFile("ChestFish.plist");
    CCDictionary* row = dictionaryAt(chestRows, 0);
    const CCRect visible = VisibleRect::getVisibleRect();
    CCPoint entry;
    for (int i = 0; i < count; ++i) {
        // Each fish picks a side at random. On a pad it enters 120 past the right edge or at -270,
        // at a height from 384 to 433. Elsewhere it enters 90 past the right edge or at -100, at a
        // height from 180 to 189.
        const bool right = GameRandom::unit() > 0.5;
        if (isPad()) {
            entry = CCPoint(right ? visible.size.width + 120.0f : -270.0f,
                384.0f + static_cast<float>(GameRandom::next() % 50));
        } else {
            entry = CCPoint(right ? visible.size.width + 90.0f : -100.0f,
                180.0f + static_cast<float>(GameRandom::next() % 10));
        }
        BaseFishActorBase* fish = group->takeFish(className);
        if (!fish) {
            continue;
        }
        CCPoint offset = firstOffset;
        // The entry always lies outside the screen, so each fish gets the heading that turns it
        // inward.
        if (entry.x >= visible.getMaxX()) {
            fish->setHeadingRight(false);
            offset.x = -offset.x;
        } else if (entry.x <= visible.getMinX()) {
            fish->setHeadingRight(true);
        }
        fish->setEntryOffset(offset);
        fish->setTargetPoint(entry);
        fish->setPosition(entry);
        fish->applyTrackConfig(path);
        fish->startMoving();
        fish->activate();
        fish->setChestFish(true);
        // Hit points and the catch factor come from the first row of ChestFish.plist, and chest
        // variant 0 marks that row.
        fish->setHitPoints(readInt(row, "Maximum"));
        fish->setChestCatchFactor(readFloat(row, "CaptureRandom"));
        fish->setChestVariant(0);
        fish->setAnimationIndex(0);
        if (group->m_scene) {
            group->m_scene->addObject(fish);
        }
        // The extra reference keeps the fish countable by getGoldenGroupCount until
        // forgetGoldenFish releases it.
        fish->retain();
        s_goldenFish.push_back(fish);
    }
    chestRows->release();
    // This returns the entry drawn on the last loop step, whether or not that fish was taken, or a
    // default point when count is 0.
    return entry;
}
