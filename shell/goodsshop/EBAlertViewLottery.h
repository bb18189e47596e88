// The won-item notice as its interface file builds it.
#pragma once

#include "shell/goodsshop/EBAlertViewLotteryBase.h"

class EBAlertViewLottery : public EBAlertViewLotteryBase {
public:
    static constexpr const char* kLayoutFile = "EBAlertViewLottery.ccb";

    static engine2d::CCObject* create();
    static void registerClasses();
    static EBAlertViewLottery* createFromLayout();
};
