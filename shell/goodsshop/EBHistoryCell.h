// The item cell as its interface file builds it.
#pragma once

#include "shell/goodsshop/EBHistoryCellBase.h"

class EBHistoryCell : public EBHistoryCellBase {
public:
    static constexpr const char* kLayoutFile = "EBHistoryCell.ccb";

    static engine2d::CCObject* create();
    static void registerClasses();
    static EBHistoryCell* createFromLayout();
};
