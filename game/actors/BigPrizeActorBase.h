// The big prize: a pooled prize actor that moves only as its spawner moves
// it and leaves play through the off-screen test.
#pragma once

#include "framework/actors/BaseActor.h"

class BigPrizeActorBase : public BaseActor {
public:
    static constexpr int kActorType = 6;

    int getActorType() override { return kActorType; }
};
