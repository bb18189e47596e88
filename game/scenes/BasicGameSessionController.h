// What every game-mode session of the game scene does once per frame while
// play goes on: the queued shots and the fire cooldown, bullets against
// fish, the flying coin prizes, nets against fish with the catch decision,
// and every fish's own step. The normal round and the fish season derive
// from it, add their clocks and spawning, and call tickGroups from their
// own update. It is never run on its own.
#pragma once

#include "framework/CCSessionController.h"

namespace engine2d {
class CCArray;
}

class FishNetCollideHandler;
class GameSceneBase;

class BasicGameSessionController : public CCSessionController {
public:
    static constexpr int kKind = 1;
    // The root node's child that stays up only while a store purchase is
    // under way.
    static constexpr int kStoreBusyNodeTag = 999;
    // Bullet levels with a collision test of their own.
    static constexpr int kStormBulletLevel = 9;
    static constexpr int kSwirlBulletLevel = 12;

    int getSessionKind() override { return kKind; }

    // One interplay pass, only while the controller is started.
    void tickGroups(float dt);

    virtual void updateGroups(float dt);
    // Fires at most one queued shot and lets the fire cooldown run.
    virtual void updateFireQueue(float dt);
    virtual void checkBulletsAgainstFish(engine2d::CCArray* bullets, engine2d::CCArray* fish, float dt);
    virtual void updatePrizes(engine2d::CCArray* prizes, float dt);
    virtual void checkNetsAgainstFish(engine2d::CCArray* fish, engine2d::CCArray* nets, float dt);
    virtual void afterUpdate(float /*dt*/) { }

    // The energy a catching net loses for each fish it touches, by device,
    // stage and whether the catch model decides.
    static int netEnergyDrain(bool pad, int stage, bool catchModel);

protected:
    // The interplay pass with the fish stepped by their own frame time.
    void runInterplay(float dt, float fishDt);
    // The owner as the game scene, or null.
    GameSceneBase* gameScene() const;
    // The owner's actors of a group; null without an owner.
    engine2d::CCArray* objectsInGroup(const char* group) const;
    // The number of fish on the field.
    unsigned int fishCount() const;

private:
    // The nets' pass in which each fish's own catch roll decides.
    void judgeNetsByFishRoll(engine2d::CCArray* fish, engine2d::CCArray* nets, float dt, int drain);
    // The nets' pass in which the catch model decides for each net's fish.
    void judgeNetsByModel(
        engine2d::CCArray* fish, engine2d::CCArray* nets, float dt, int drain, FishNetCollideHandler* model);
};
