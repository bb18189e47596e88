// A play session for tests that need one without a game scene: stage 1 of
// the one-player game in the scene it is given, the shared players at their
// seats, not paused, no layers and no answers to the actors. Tests override
// what their case is about.
#pragma once

#include "game/PlaySession.h"
#include "game/player/PlayerActor.h"

namespace velorin_test {

class StandInPlaySession : public PlaySession {
public:
    explicit StandInPlaySession(QNScene* scene = nullptr)
        : m_scene(scene)
    {
    }

    QNScene* sessionScene() override { return m_scene; }
    int getSceneKind() override { return kGameScene; }
    int getStage() const override { return 1; }
    int getStageCoinMultiplier() const override { return 1; }
    void addCatchCoins(int) override { }
    PlayerActorBase* getMainPlayer() override { return PlayerActor::sharedPlayerActor(); }
    PlayerActorBase* getSeatPlayer(int seat) override
    {
        return seat == 0 ? PlayerActor::sharedFightPlayer1()
            : seat == 1  ? PlayerActor::sharedFightPlayer2()
                         : PlayerActor::sharedPlayerActor();
    }
    bool isPaused() const override { return false; }
    engine2d::CCLayer* getLowerHudLayer() const override { return nullptr; }
    void shakeForStorm() override { }
    void playGetAchievement(int) override { }

private:
    QNScene* m_scene;
};

} // namespace velorin_test
