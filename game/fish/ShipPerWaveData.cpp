/*
 * Reads one formation wave: its tracks into an owned array of ActorTrackData, then the single
 * flag, the pass count and the spawn delay.
 */
#include "game/fish/ShipPerWaveData.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/InputLimits.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/TrackDataReader.h"

using namespace engine2d;
using namespace engine2d::InputLimits;
using namespace TrackDataReader;

ShipPerWaveData::ShipPerWaveData()
    : shipArray(new CCArray())
{
}

ShipPerWaveData::~ShipPerWaveData() { shipArray->release(); }

ShipPerWaveData* ShipPerWaveData::initWithDictionary(CCDictionary* dictionary)
{
    // Cleared first, so reading the wave again replaces its tracks rather than appending.
    shipArray->removeAllObjects();
    CCArray* tracks = readArray(dictionary, "shipArray");
    // A list over the group-member limit is skipped whole, yet the flag, passes and delay below
    // are still read.
    if (tracks && withinLimit(tracks->count(), kMaxGroupMembers, "tracks", "formation wave")) {
        for (unsigned int i = 0; i < tracks->count(); ++i) {
            auto* track = new ActorTrackData();
            track->initWithDictionary(dictionaryAt(tracks, i));
            shipArray->addObject(track);
            track->release();
        }
    }
    isSingle = readBool(dictionary, "isSingle");
    loopCount = readInt(dictionary, "loopCount");
    // A count above the limit is reported and cut to the limit rather than refused; a negative
    // count passes unchanged.
    if (loopCount > static_cast<int>(kMaxWaveLoops)) {
        report("formation wave asks for %d passes; it plays %zu", loopCount, kMaxWaveLoops);
        loopCount = static_cast<int>(kMaxWaveLoops);
    }
    delay = readFloat(dictionary, "delay");
    return this;
}
