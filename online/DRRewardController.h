// Decides whether a daily reward is due and builds the reward of the day
// from the records.
#pragma once

#include <cstdint>
#include <memory>

class DRRewardModel;

class DRRewardController {
public:
    static DRRewardController& sharedController();

    // The reward of the day (the new current model), or null when none is
    // due or no chest is left.
    std::unique_ptr<DRRewardModel> getTodayReward();
    void saveRecord(int continues, std::int32_t date, int chestCount, int chestOpenedCount);
    void saveRecordDetail(int item, int count, std::int32_t date);

    virtual ~DRRewardController() = default;

private:
    DRRewardController() = default;
};
