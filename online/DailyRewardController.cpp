#include "online/DailyRewardController.h"

#include "online/DRLayer.h"
#include "online/DRRewardController.h"
#include "online/DRRewardModel.h"

DailyRewardController& DailyRewardController::sharedController()
{
    static DailyRewardController controller;
    return controller;
}

DRLayer* DailyRewardController::createRewardLayerIfDue()
{
    std::shared_ptr<DRRewardModel> model = DRRewardController::sharedController().getTodayReward();
    if (!model) {
        return nullptr;
    }
    // Saved before anything is shown: a board that never closes keeps the
    // day's chest count with no chest opened.
    DRRewardController::sharedController().saveRecord(model->getRewardDays(), model->getRewardDate(),
        model->getChestCount(), model->getChestCount() - model->getChestLeft());
    if (m_model) {
        model->setOpenChestNum(m_model->getOpenChestNum());
    }
    m_model = model;
    return DRLayer::create(model);
}
