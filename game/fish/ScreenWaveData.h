// A screen of a track library: the waves it starts, each after its own
// delay.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCArray;
class CCDictionary;
} // namespace engine2d

class ScreenWaveUnitData : public engine2d::CCObject {
public:
    ScreenWaveUnitData* initWithDictionary(engine2d::CCDictionary* dictionary);

    // Index of the wave in the library's "shipTrack".
    int fishWaveIdx = 0;
    // Seconds from the start of the phase to the start of the wave.
    float delay = 0.0f;
};

class ScreenWaveData : public engine2d::CCObject {
public:
    ScreenWaveData();
    ~ScreenWaveData() override;

    ScreenWaveData* initWithDictionary(engine2d::CCDictionary* dictionary);

    engine2d::CCArray* unitArray; // of ScreenWaveUnitData, owned
};
