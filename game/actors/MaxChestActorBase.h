// A big chest of the chest round. The round lays out a row of them, each
// previewing one possible reward (gold, experience, laser shots or
// confusion shells); the player picks one, the round draws the prize and
// gives it to the picked chest, which shows the reward flying to its place
// and credits it to the main player when the flight ends.
//
// A shown reward is credited exactly once: when its flight ends, or
// earlier, when the chest leaves play before that, or when the game scene
// pays every reward still in flight before it ends.
#pragma once

#include <string>

#include "game/actors/ChestActorBase.h"

namespace engine2d {
class CCArray;
class CCSprite;
} // namespace engine2d

class MaxChestActorBase : public ChestActorBase {
public:
    // Reward names longer than this are cut.
    static constexpr size_t kRewardNameCapacity = 49;

    struct Prize {
        int amount = 0;
        std::string name = "Gold";
    };
    // The prize of a pick, drawn over the chests by their draw weights:
    // r = a draw modulo the sum of the positive weights; the first chest whose
    // running sum exceeds r gives its amount and name. Gold 0 when no chest
    // has a positive weight.
    static Prize drawPrize(engine2d::CCArray* chests);
    // Credits every shown reward whose flight has not ended and takes its
    // nodes away; the game scene calls it before it ends and saves.
    static void payRewardsInFlight();

    MaxChestActorBase() = default;
    ~MaxChestActorBase() override;

    bool init(const std::string& definitionName) override;
    // Amount, name, weight and the opened flag start afresh; the node stays
    // visible.
    void activate() override;
    // A shown reward not yet credited is credited now, and its nodes go.
    void deactivate() override;

    // Placement in the row: from the gathering point out to the chest's
    // slot in 1 s, then the preview.
    void flyToCentre() override;
    // Gathers in 1 s and returns to the slot in 0.5 s; the first chest then
    // starts the shuffle.
    void flyToRewardSlot();
    // Moves to the point in the duration, then stands at its slot.
    void moveToWithCallback(const engine2d::CCPoint& point, float duration);
    // The preview of the reward under the chest; the first chest asks for
    // the go button.
    void initScoreNumber() override;
    // Shows the opened chest's reward flying to its place; crediting
    // follows at the end of the flight.
    void showReward();
    // Spends the coin plan: the last coin of a gold payout.
    void addGoldPrizeDel(engine2d::CCDictionary* plan) override;
    // Ends the reward: takes the arrived node away, credits the reward,
    // removes the reward's nodes and takes every big chest out of play.
    void deleteBigChest(engine2d::CCNode* node) override;
    // Spends the coin plan: one coin of a gold payout.
    virtual void addGoldPrizeCoin(engine2d::CCDictionary* plan);

    virtual std::string getRewardName() { return m_rewardName; }
    // Null gives the empty name.
    virtual void setRewardName(const char* name);
    virtual int getRewardWeight() { return m_rewardWeight; }
    virtual void setRewardWeight(int weight) { m_rewardWeight = weight; }
    virtual int getSlotIndex() { return m_slotIndex; }
    virtual void setSlotIndex(int index) { m_slotIndex = index; }
    virtual int getRewardAmount() { return m_rewardAmount; }
    virtual void setRewardAmount(int amount) { m_rewardAmount = amount; }
    virtual bool isOpened() { return m_opened; }
    virtual void setOpened(bool opened) { m_opened = opened; }
    virtual engine2d::CCNode* getLight() { return m_light; }
    virtual void setLight(engine2d::CCNode* light);
    virtual engine2d::CCNode* getRewardIcon() { return m_rewardIcon; }
    virtual void setRewardIcon(engine2d::CCNode* icon);
    virtual engine2d::CCNode* getAmountLabel() { return m_amountLabel; }
    virtual void setAmountLabel(engine2d::CCNode* label);
    virtual engine2d::CCDictionary* getCoinPlan() { return m_coinPlan; }
    virtual void setCoinPlan(engine2d::CCDictionary* plan);

    // A reward has been shown and not yet credited.
    bool isRewardPending() const { return m_rewardPending; }

private:
    engine2d::CCPoint slotPoint();
    void placeAtSlot();
    void startShuffle();
    // The reward's nodes: the preview icon, the light, the amount and the
    // flying picture.
    void removeRewardNodes();
    void payReward();
    // The picture that carries the reward to its place; at the end of the
    // flight the reward ends.
    void flyToPlace(engine2d::CCSprite* flyer, const engine2d::CCPoint& target, engine2d::CCNode* layer);
    void startCoinPlan();
    void payoutCoinTick(float dt);
    void payoutLastCoinTick(float dt);
    void spawnPayoutCoin(engine2d::CCDictionary* plan, bool last);

    int m_rewardAmount = 0;
    int m_rewardWeight = 0;
    int m_slotIndex = 0;
    bool m_opened = false;
    engine2d::CCNode* m_light = nullptr; // retained
    engine2d::CCNode* m_rewardIcon = nullptr; // retained
    engine2d::CCNode* m_amountLabel = nullptr; // retained
    std::string m_rewardName;
    engine2d::CCDictionary* m_coinPlan = nullptr; // retained
    engine2d::CCNode* m_flyer = nullptr; // retained
    bool m_rewardPending = false;
};
