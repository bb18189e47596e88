/*
 * Holds the tables that ordinary fish spawning reads: the stage probability rows, the chest colour
 * rows and the track dictionary. spawn picks a class from the stage's probability rows, and
 * spawnFish limits big fish. spawnFish also maps the class to its size-class track, named
 * "Track<n>", and draws one of that track's paths. spawnPath then makes one fish for each admitted
 * member of that path. Each fish may become a golden chest fish, from a roll against the chest
 * table. It is placed outside the screen on the side of the entry point and heads inward.
 */
#include "game/fish/FishGroupBase.h"
#include "game/PlaySession.h"

#include <algorithm>
#include <cmath>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "framework/sprites/QNSprite.h"
#include "game/GameRandom.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/TrackDataReader.h"

using namespace engine2d;
using namespace TrackDataReader;

namespace {

const char* const kFishTable[FishGroupBase::kFishCount]
    = { "SharkActor", "MarlinsFishActor", "LanternActor", "PorgyActor", "RayActor", "ChelonianActor",
          "BreamActor", "GrouperFishActor", "CroakerActor", "AngleFishActor", "SmallFishActor", "PufferActor",
          "AmphiprionActor", "JadePerchActor", "PomfretActor", "GoldenTroutActor" };

int s_spawnSerial = 0;

std::string format(const char* pattern, int number)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

} // namespace

FishGroupBase::FishGroupBase() = default;

FishGroupBase::~FishGroupBase()
{
    for (CCObject* owned : { static_cast<CCObject*>(m_chestTable), static_cast<CCObject*>(m_probability),
             static_cast<CCObject*>(m_trackDict) }) {
        if (owned) {
            owned->release();
        }
    }
}

const char* FishGroupBase::fishNameAt(int index)
{
    // An index outside the table gives an empty name, which matches no size class, so sizeClassOf
    // gives it Track 4.
    return index >= 0 && index < kFishCount ? kFishTable[index] : "";
}

int FishGroupBase::fishIndexOf(const std::string& name)
{
    for (int i = 0; i < kFishCount; ++i) {
        if (name == kFishTable[i]) {
            return i;
        }
    }
    // An unknown name gives index 0, the first entry of the table.
    return 0;
}

// Serials count up across every group in the process, starting at 0.
int FishGroupBase::nextSpawnSerial() { return s_spawnSerial++; }

void FishGroupBase::loadTables()
{
    m_bigFish = 0;
    m_spawnCounter = 0;
    if (m_trackDict) {
        m_trackDict->release();
    }
    // The track dictionary starts empty, so nothing spawns along a track until a track file
    // replaces it.
    m_trackDict = new CCDictionary();
    if (m_probability) {
        m_probability->release();
    }
    m_probability = CCFileUtils::dictionaryWithContentsOfFile("probability.plist");
    if (m_chestTable) {
        m_chestTable->release();
    }
    m_chestTable = CCFileUtils::arrayWithContentsOfFile("ChestFish.plist");
}

bool FishGroupBase::isTwoPlayerScene()
{
    PlaySession* session = PlaySession::of(m_scene);
    return session && session->getSceneKind() == PlaySession::kTwoPlayerScene;
}

int FishGroupBase::sizeClassOf(const std::string& name)
{
    // The size class is also the track number that a fish spawns on: 3 for large, 2 for medium, 1
    // for small and 4 for any other name.
    if (name == "JadePerchActor" || name == "SharkActor" || name == "MarlinsFishActor") {
        return 3;
    }
    for (const char* medium :
        { "LanternActor", "PorgyActor", "RayActor", "ChelonianActor", "BreamActor", "GrouperFishActor" }) {
        if (name == medium) {
            return 2;
        }
    }
    for (const char* small :
        { "CroakerActor", "AngleFishActor", "SmallFishActor", "PomfretActor", "GoldenTroutActor" }) {
        if (name == small) {
            return 1;
        }
    }
    if (name == "AmphiprionActor") {
        PlaySession* session = PlaySession::of(m_scene);
        // Amphiprion counts as medium only on a stage whose coin multiplier is 2; otherwise it
        // counts as small.
        return session && session->getStageCoinMultiplier() == 2 ? 2 : 1;
    }
    return 4;
}

std::string FishGroupBase::pickFishName(int stage)
{
    // r runs from 1 to 100. The percents act as rising thresholds, and the first row whose percent
    // is at least r wins. For example, with rows of 30, 70 and 100, an r of 50 picks the second
    // row.
    const int r = GameRandom::next() % 100 + 1;
    CCArray* rows = readArray(m_probability, format("stage%d", stage).c_str());
    for (unsigned int i = 0; rows && i < rows->count(); ++i) {
        auto* row = dynamic_cast<CCArray*>(rows->objectAtIndex(i));
        if (!row || row->count() < 1) {
            continue;
        }
        auto* name = dynamic_cast<CCString*>(row->objectAtIndex(0));
        auto* percent = row->count() > 1 ? dynamic_cast<CCString*>(row->objectAtIndex(1)) : nullptr;
        // A row without a percent, or whose percent is not a string, counts as 0 and is never
        // picked.
        if (name && (percent ? percent->intValue() : 0) >= r) {
            return name->getCString();
        }
    }
    // When no row qualifies the name is empty, and spawn then makes nothing, although the counter
    // has already advanced.
    return "";
}

void FishGroupBase::spawn(int stage)
{
    ++m_spawnCounter;
    const std::string name = pickFishName(stage);
    if (!name.empty()) {
        spawnFish(name);
    }
}

void FishGroupBase::spawnFish(const std::string& name)
{
    const bool big = name == "SharkActor" || name == "RayActor";
    // Once a shark or ray is in, further ones are refused until the flag clears. This check comes
    // before the reset below, so the big fish drawn at a multiple of 18 is still refused; only
    // later ones can come.
    if (big && m_bigFish) {
        return;
    }
    if (m_spawnCounter % 18 == 0 && m_bigFish) {
        m_bigFish = 0;
        // After the reset the counter restarts at 1, so the next reset comes 17 spawns later.
        m_spawnCounter = 1;
    }
    if (big) {
        m_bigFish = 1;
    }
    auto* track = readDictionary(m_trackDict, format("Track%d", sizeClassOf(name)).c_str());
    if (!track || track->count() == 0) {
        return;
    }
    // This draws a path number from 1 to the track's entry count, which assumes the paths are
    // named Path1 onward.
    const int m = GameRandom::next() % static_cast<int>(track->count()) + 1;
    spawnPath(m, fishIndexOf(name), m_entryPoint);
}

CCDictionary* FishGroupBase::pathOf(int track, int pathNumber)
{
    return readDictionary(
        readDictionary(m_trackDict, format("Track%d", track).c_str()), format("Path%d", pathNumber).c_str());
}

void FishGroupBase::spawnPath(int pathNumber, int fishIndex, const CCPoint& entry)
{
    const std::string name = fishNameAt(fishIndex);
    CCDictionary* path = pathOf(sizeClassOf(name), pathNumber);
    CCArray* members = readArray(path, "Offset");
    const unsigned int admitted = members ? BaseFishActorBase::admitToPlay(m_scene, members->count()) : 0;
    for (unsigned int i = 0; i < admitted; ++i) {
        const CCPoint offset = readPoint(dictionaryAt(members, i), "offset");
        // Each member gets its own serial, taken in the order of the members.
        BaseFishActorBase* fish = createFishActorWithName(name, entry, path, offset, nextSpawnSerial());
        if (fish && m_scene) {
            m_scene->addObject(fish);
        }
    }
}

int FishGroupBase::colourVariantOf(const std::string& name)
{
    // Two-player scenes never make chest fish.
    if (isTwoPlayerScene()) {
        return -1;
    }
    int variant = -1;
    for (unsigned int i = 0; m_chestTable && i < m_chestTable->count(); ++i) {
        CCDictionary* row = dictionaryAt(m_chestTable, i);
        auto* fishName = row ? dynamic_cast<CCString*>(row->objectForKey("FishName")) : nullptr;
        // The chest table writes its flag as text ("true"), unlike the track files.
        auto* colour = row ? dynamic_cast<CCString*>(row->objectForKey("isColor")) : nullptr;
        if (!fishName || name != fishName->getCString() || !colour || !colour->boolValue()) {
            continue;
        }
        // Each matching row rolls in turn, and a later success overwrites an earlier one, so the
        // last row that passes its roll decides the variant.
        if (GameRandom::next() % 100 < readInt(row, "ColorRandom")) {
            variant = static_cast<int>(i);
        }
    }
    return variant;
}

BaseFishActorBase* FishGroupBase::takeFish(const std::string& className)
{
    auto* fish = dynamic_cast<BaseFishActorBase*>(takeActorFromPool(className));
    if (!fish) {
        // The assert marks a pool that cannot give a fish. The null is still returned, so callers
        // skip that member.
        CCAssert(false, "no fish of the class can be taken from its pool");
    }
    return fish;
}

BaseFishActorBase* FishGroupBase::createFishActorWithName(
    const std::string& name, const CCPoint& entry, CCDictionary* path, const CCPoint& offset, int serial)
{
    int variant = colourVariantOf(name);
    std::string className = name;
    if (variant != -1) {
        // Only some classes have a golden kind: a colour row for another one
        // makes the plain fish.
        if (actorPool("G" + name)) {
            className = "G" + name;
        } else {
            report("ChestFish.plist gives %s a golden colour, which that fish does not have", name.c_str());
            variant = -1;
        }
    }
    BaseFishActorBase* fish = takeFish(className);
    if (!fish) {
        return nullptr;
    }
    fish->setSpawnSerial(serial);
    CCPoint entryOffset = offset;
    QNSprite* sprite = fish->getSprite();
    const CCSize bounds = sprite ? sprite->getBoundsSize() : CCSizeZero;
    const float s = std::max(bounds.width, bounds.height);
    float x = std::trunc(entry.x);
    // The fish starts one sprite size, its larger bound, beyond the entry on the entry's side of
    // the centre, and heads inward. For example, with an entry x of 600, a centre x of 480 and a
    // size of 100, it heads left from x 700, with its offset mirrored.
    if (entry.x > VisibleRect::center().x) {
        fish->setHeadingRight(false);
        entryOffset.x = -entryOffset.x;
        x += s;
    } else {
        fish->setHeadingRight(true);
        x -= s;
    }
    fish->setEntryOffset(entryOffset);
    fish->setTargetPoint(entry);
    fish->setPosition(CCPoint(x + entryOffset.x, entry.y + entryOffset.y));
    fish->applyTrackConfig(path);
    fish->startMoving();
    fish->activate();
    fish->setAnimationIndex(0);
    if (variant != -1) {
        // The variant is the index of the chest row, so the row read here is the one that won the
        // colour roll.
        CCDictionary* row = dictionaryAt(m_chestTable, static_cast<unsigned int>(variant));
        fish->setChestFish(true);
        fish->setHitPoints(readInt(row, "Maximum"));
        fish->setChestCatchFactor(readFloat(row, "CaptureRandom"));
        fish->setChestVariant(variant);
    }
    m_lastSizeClass = fish->getSizeClass();
    return fish;
}
