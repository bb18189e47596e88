// The big prize actor built by the pools under "BigPrizeActor": the
// "nihongdeng" picture of the small-item sheet.
#pragma once

#include "game/actors/BigPrizeActorBase.h"

class BigPrizeActor : public BigPrizeActorBase {
public:
    bool init(const std::string& definitionName) override;
};
