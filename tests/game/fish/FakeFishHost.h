// A fish reduced to what its movement moves: a point, a turn, a frame and a
// flag for leaving play, on a 1024 x 768 field.
#pragma once

#include "game/fish/FishMovementHost.h"

namespace velorin_test {

class FakeFishHost : public FishMovementHost {
public:
    engine2d::CCPoint movementPosition() override { return position; }
    void movementPlace(const engine2d::CCPoint& to) override { position = to; }
    void movementTurn(float degrees) override { rotation = degrees; }
    void movementRemove() override { ++removals; }
    engine2d::CCSize movementSpriteSize() override { return size; }
    int movementFrame() override { return frame; }
    void movementHoldFrame(int held) override { frame = held; }
    void movementReplay() override
    {
        frame = 0;
        ++replays;
    }
    void movementSetAnimation(int index) override { animation = index; }
    int movementKindIndex() override { return kindIndex; }
    bool movementInFormation() override { return formation; }
    bool movementInTutorial() override { return tutorial; }
    engine2d::CCRect movementVisibleRect() override { return engine2d::CCRect(0, 0, 1024, 768); }

    engine2d::CCPoint position;
    float rotation = 0.0f;
    int removals = 0;
    engine2d::CCSize size { 40.0f, 20.0f };
    int frame = 0;
    int replays = 0;
    int animation = -1;
    int kindIndex = 10;
    bool formation = false;
    bool tutorial = false;
};

} // namespace velorin_test
