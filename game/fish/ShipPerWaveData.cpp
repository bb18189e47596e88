#include "game/fish/ShipPerWaveData.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/TrackDataReader.h"

using namespace engine2d;
using namespace TrackDataReader;

ShipPerWaveData::ShipPerWaveData()
    : shipArray(new CCArray())
{
}

ShipPerWaveData::~ShipPerWaveData() { shipArray->release(); }

ShipPerWaveData* ShipPerWaveData::initWithDictionary(CCDictionary* dictionary)
{
    shipArray->removeAllObjects();
    if (CCArray* tracks = readArray(dictionary, "shipArray")) {
        for (unsigned int i = 0; i < tracks->count(); ++i) {
            auto* track = new ActorTrackData();
            track->initWithDictionary(dictionaryAt(tracks, i));
            shipArray->addObject(track);
            track->release();
        }
    }
    isSingle = readBool(dictionary, "isSingle");
    loopCount = readInt(dictionary, "loopCount");
    delay = readFloat(dictionary, "delay");
    return this;
}
