/*
 * Reads a formation screen: each entry of "unitArray" becomes a unit giving a wave index and a
 * start delay. The units are held in the screen's owned array.
 */
#include "game/fish/ScreenWaveData.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/support/InputLimits.h"
#include "game/fish/TrackDataReader.h"

using namespace engine2d;
using namespace TrackDataReader;

ScreenWaveUnitData* ScreenWaveUnitData::initWithDictionary(CCDictionary* dictionary)
{
    delay = readFloat(dictionary, "delay");
    fishWaveIdx = readInt(dictionary, "fishWaveIdx");
    return this;
}

ScreenWaveData::ScreenWaveData()
    : unitArray(new CCArray())
{
}

ScreenWaveData::~ScreenWaveData() { unitArray->release(); }

ScreenWaveData* ScreenWaveData::initWithDictionary(CCDictionary* dictionary)
{
    // Cleared first, so reading a screen again replaces its units instead of appending to them.
    unitArray->removeAllObjects();
    CCArray* units = readArray(dictionary, "unitArray");
    using InputLimits::withinLimit;
    // When withinLimit rejects the count, no unit is read at all, so the screen starts no waves
    // rather than a shortened list.
    if (units && withinLimit(units->count(), InputLimits::kMaxLibraryWaves, "units", "formation screen")) {
        for (unsigned int i = 0; i < units->count(); ++i) {
            auto* unit = new ScreenWaveUnitData();
            unit->initWithDictionary(dictionaryAt(units, i));
            unitArray->addObject(unit);
            unit->release();
        }
    }
    return this;
}
