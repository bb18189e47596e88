// The starfish built by the pools under "Starfish".
#pragma once

#include "game/fish/StarfishBase.h"

class Starfish : public StarfishBase {
public:
    // Its sprite and sheet, animation 0, its group, and the flight aimed
    // down and left until a resting point is given.
    bool init(const std::string& definitionName) override;
};
