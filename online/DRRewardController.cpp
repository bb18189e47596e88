/*
 * Builds the day's reward model from the stored progress and passes record saves on to
 * saveDRRecord and saveDRRecordDetail.
 */
#include "online/DRRewardController.h"

#include "online/DRDBManager.h"
#include "online/DRRewardModel.h"

DRRewardController& DRRewardController::sharedController()
{
    static DRRewardController controller;
    return controller;
}

std::unique_ptr<DRRewardModel> DRRewardController::getTodayReward()
{
    if (!canRewardToday()) {
        return nullptr;
    }
    const DRDBManager::DaysAndProgress progress = getRewardDaysAndChestOpened();
    auto model = std::make_unique<DRRewardModel>();
    // The three values are taken as days in a row, chests opened, and the stored chest count, in
    // the order setup expects.
    model->setup(progress[0], getCurrentRewardDate(), progress[1], progress[2]);
    // A due day whose chests are all opened gives no model, so no board is offered for it.
    if (model->getChestLeft() < 1) {
        return nullptr;
    }
    return model;
}

void DRRewardController::saveRecord(int continues, std::int32_t date, int chestCount, int chestOpenedCount)
{
    saveDRRecord(continues, date, chestCount, chestOpenedCount);
}

void DRRewardController::saveRecordDetail(int item, int count, std::int32_t date)
{
    saveDRRecordDetail(item, count, date);
}
