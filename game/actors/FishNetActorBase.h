// A net opened where a bullet hits or its range ends. While its judging
// flag is set the play session judges it once against the fish it touches,
// each touch lowering its energy, and then clears the flag. A passively
// opened net plays its level's animation once and leaves play; an actively
// opened one (the invisible net a poisoned fish carries) renews its judging
// and energy at every end of its animation until its owner deactivates it.
// A retired net is where the difficulty is re-evaluated once the player has
// spent enough since the last evaluation.
#pragma once

#include <functional>

#include "framework/actors/BaseActor.h"

namespace engine2d {
class CCArray;
class CCNode;
} // namespace engine2d

class FishNetActorBase : public BaseActor {
public:
    static constexpr int kActorType = 3;
    static constexpr int kFullEnergy = 100;
    // Special kinds of net (netType).
    enum NetType { kOrdinaryNet = 0, kConfusionNet = 1, kEnhancedNet = 2, kBurstNet = 3, kPoisonNet = 4 };

    FishNetActorBase() = default;
    ~FishNetActorBase() override;

    bool init(const std::string& definitionName) override;
    int getActorType() override { return kActorType; }
    void activate() override;
    // Drops the effect, clears the end callback, runs the difficulty check
    // and leaves play.
    void deactivate() override;

    // Judged again at every end of the animation; outside a game scene
    // nothing happens.
    void openActive();
    // Plays the level's animation once, then deactivates.
    void openPassive();

    // One pass of the play session: while judging, every fish in the list
    // that the net touches is handed to judge once, with the index of the
    // fish's collision box the net touches; each fish that judge accepts
    // lowers the energy by energyStep. The flag is cleared afterwards.
    using FishJudge = std::function<bool(BaseActorBase* fish, int partIndex)>;
    void judgeFish(engine2d::CCArray* fish, int energyStep, const FishJudge& judge);

    virtual engine2d::CCNode* getEffect() { return m_effect; }
    virtual void setEffect(engine2d::CCNode* effect);
    virtual bool isJudging() { return m_judging; }
    virtual void setJudging(bool judging) { m_judging = judging; }
    virtual int getLevel() { return m_level; }
    virtual void setLevel(int level) { m_level = level; }
    virtual int getNetValueA() { return m_netValueA; }
    virtual void setNetValueA(int value) { m_netValueA = value; }
    virtual bool isOpened() { return m_opened; }
    virtual void setOpened(bool opened) { m_opened = opened; }
    virtual int getNetValueB() { return m_netValueB; }
    virtual void setNetValueB(int value) { m_netValueB = value; }
    // The catch chance of a touched fish is scaled by it as a percentage.
    virtual int getEnergy() { return m_energy; }
    virtual void setEnergy(int energy) { m_energy = energy; }
    virtual int getNetValueC() { return m_netValueC; }
    virtual void setNetValueC(int value) { m_netValueC = value; }
    // The seat of the player whose bullet opened the net.
    virtual int getSeat() { return m_seat; }
    virtual void setSeat(int seat) { m_seat = seat; }
    virtual int getNetValueD() { return m_netValueD; }
    virtual void setNetValueD(int value) { m_netValueD = value; }
    // 2.5 for an enhanced-shell net.
    virtual float getNetScale() { return m_netScale; }
    virtual void setNetScale(float scale) { m_netScale = scale; }
    virtual int getNetType() { return m_netType; }
    virtual void setNetType(int type) { m_netType = type; }
    // The fire time of the shot whose bullet opened the net.
    virtual float getFireStamp() { return m_fireStamp; }
    virtual void setFireStamp(float stamp) { m_fireStamp = stamp; }

    // The names the weapons and the scene use for the same fields.
    int getNetKind() { return getNetType(); }
    void setNetKind(int kind) { setNetType(kind); }
    bool isCatching() { return isJudging(); }
    void setCatching(bool catching) { setJudging(catching); }
    engine2d::CCNode* getParticle() { return getEffect(); }
    void setParticle(engine2d::CCNode* particle) { setEffect(particle); }

private:
    engine2d::CCNode* m_effect = nullptr; // retained
    bool m_judging = false;
    int m_level = 1;
    int m_netValueA = 0;
    bool m_opened = false;
    int m_netValueB = 0;
    int m_energy = kFullEnergy;
    int m_netValueC = 0;
    int m_seat = 4;
    int m_netValueD = 0;
    float m_netScale = 1.0f;
    int m_netType = kOrdinaryNet;
    float m_fireStamp = 0;
};
