// Offers the day's daily-reward board: when a reward is due, the day's
// record is saved at once and a board is built on the reward of the day,
// which stays the current reward model until the next offer.
#pragma once

#include <memory>

class DRLayer;
class DRRewardModel;

class DailyRewardController {
public:
    static DailyRewardController& sharedController();
    virtual ~DailyRewardController() = default;

    // An autoreleased board for the reward of the day, or null when none is
    // due.
    DRLayer* createRewardLayerIfDue();

private:
    DailyRewardController() = default;

    // The board's model; a later offer takes its place and carries over the
    // tally of opened chests that the application has not read yet.
    std::shared_ptr<DRRewardModel> m_model;
};
