// One entry of a loading list: what the loading scene loads before a play
// scene, and how. The lists themselves are the game controller's.
#pragma once

#include <cstdint>

struct ResourceEntry {
    enum Type : std::int32_t {
        kTexture = 0,
        kSpriteFrames = 1,
        kSoundEffect = 2,
        kBackgroundMusic = 3,
        kTrackFile = 4,
        kFormationWaves = 5,
        kSceneSettings = 6,
        kAttackTable = 7,
        kFishTable = 8,
        kIncentiveTable = 9,
    };

    std::int32_t type;
    const char* name;
    // Textures only: 0 keeps the default alpha pixel format, any other value
    // is the engine's pixel-format number the texture is made with.
    std::int32_t pixelFormat;
    // Textures and frame lists only: 1 loads the device's variant of the name.
    std::int32_t resolve;
};
