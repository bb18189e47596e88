// One wave of a track library: its fish tracks, spawned one per interval in
// turn (single) or all at once, for a number of passes.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCArray;
class CCDictionary;
} // namespace engine2d

class ShipPerWaveData : public engine2d::CCObject {
public:
    ShipPerWaveData();
    ~ShipPerWaveData() override;

    ShipPerWaveData* initWithDictionary(engine2d::CCDictionary* dictionary);

    bool isSingle = false;
    int loopCount = 0;
    // Seconds between spawns.
    float delay = 0.0f;
    engine2d::CCArray* shipArray; // of ActorTrackData, owned
};
