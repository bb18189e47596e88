// The small chest a chest-carrying fish drops. Touched, it bursts open and
// flies to the middle of the screen, where the chest round lays out the big
// chests; then it leaves play. It is also the base of the big chest, which
// implements the reward operations declared here.
#pragma once

#include <string>

#include "framework/actors/BaseActor.h"

namespace engine2d {
class CCDictionary;
class CCNode;
} // namespace engine2d

class ChestActorBase : public BaseActor {
public:
    static constexpr int kActorType = 7;

    ChestActorBase() = default;
    ~ChestActorBase() override;

    bool init(const std::string& definitionName) override;
    int getActorType() override { return kActorType; }
    // The game scene shows the node again once it has chosen the animation.
    void activate() override;
    // Unschedules every callback of the chest, then leaves play.
    void deactivate() override;

    virtual void retainChest() { retain(); }
    virtual void releaseChest() { release(); }
    // The burst of the opening chest, in the scene at the chest.
    virtual void showOpenEffect();
    // Flies to above the centre in 1 s; there the round lays out the big
    // chests and this one leaves play.
    virtual void flyToCentre();
    // Reward operations of the big chest: here each is reported as missing
    // and does nothing.
    virtual void addScoreNumber();
    virtual void addGoldPrize();
    virtual void initScoreNumber();
    virtual void addGoldPrizeDel(engine2d::CCDictionary* plan);
    virtual void deleteBigChest(engine2d::CCNode* node);
    virtual void DrawOval();

    // The touch rectangle, 136 x 116 points around the chest.
    engine2d::CCRect boundingRect();

    virtual int getChestValue() { return m_chestValue; }
    virtual void setChestValue(int value) { m_chestValue = value; }
    virtual engine2d::CCNode* getEffect() { return m_effect; }
    virtual void setEffect(engine2d::CCNode* effect);
    virtual bool getChestFlagA() { return m_chestFlagA; }
    virtual void setChestFlagA(bool flag) { m_chestFlagA = flag; }
    virtual bool getChestFlagB() { return m_chestFlagB; }
    virtual void setChestFlagB(bool flag) { m_chestFlagB = flag; }
    virtual int getChestNumberA() { return m_chestNumberA; }
    virtual void setChestNumberA(int number) { m_chestNumberA = number; }
    virtual bool getChestFlagC() { return m_chestFlagC; }
    virtual void setChestFlagC(bool flag) { m_chestFlagC = flag; }
    virtual engine2d::CCPoint getChestPointA() { return m_chestPointA; }
    virtual void setChestPointA(const engine2d::CCPoint& point) { m_chestPointA = point; }
    virtual bool getChestFlagD() { return m_chestFlagD; }
    virtual void setChestFlagD(bool flag) { m_chestFlagD = flag; }
    virtual engine2d::CCPoint getChestPointB() { return m_chestPointB; }
    virtual void setChestPointB(const engine2d::CCPoint& point) { m_chestPointB = point; }
    virtual bool getChestFlagE() { return m_chestFlagE; }
    virtual void setChestFlagE(bool flag) { m_chestFlagE = flag; }
    virtual bool getChestFlagF() { return m_chestFlagF; }
    virtual void setChestFlagF(bool flag) { m_chestFlagF = flag; }
    virtual int getChestNumberB() { return m_chestNumberB; }
    virtual void setChestNumberB(int number) { m_chestNumberB = number; }
    virtual bool getChestFlagG() { return m_chestFlagG; }
    virtual void setChestFlagG(bool flag) { m_chestFlagG = flag; }
    virtual int getChestNumberC() { return m_chestNumberC; }
    virtual void setChestNumberC(int number) { m_chestNumberC = number; }
    virtual int getChestNumberE() { return m_chestNumberE; }
    virtual void setChestNumberE(int number) { m_chestNumberE = number; }
    virtual int getChestNumberD() { return m_chestNumberD; }
    virtual void setChestNumberD(int number) { m_chestNumberD = number; }
    virtual std::string getChestName() { return m_chestName; }
    virtual void setChestName(const std::string& name) { m_chestName = name; }

protected:
    // Above the screen's centre, where the chests gather.
    static engine2d::CCPoint gatherPoint();
    // The scene the chest plays in, or else the current one.
    QNScene* playScene();
    // A particle burst of the description at the chest, in the scene's
    // engine scene; null when the description cannot be used.
    engine2d::CCNode* addBurst(const char* plist);

private:
    // The end of the flight to the centre.
    void arriveAtCentre();

    int m_chestValue = 0;
    engine2d::CCNode* m_effect = nullptr; // retained
    bool m_chestFlagA = false;
    bool m_chestFlagB = false;
    int m_chestNumberA = 0;
    bool m_chestFlagC = false;
    engine2d::CCPoint m_chestPointA;
    bool m_chestFlagD = false;
    engine2d::CCPoint m_chestPointB;
    bool m_chestFlagE = false;
    bool m_chestFlagF = false;
    int m_chestNumberB = 0;
    bool m_chestFlagG = false;
    int m_chestNumberC = 0;
    int m_chestNumberE = 0;
    int m_chestNumberD = 0;
    std::string m_chestName;
};
