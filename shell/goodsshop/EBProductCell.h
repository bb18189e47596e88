// The offer cell as its interface file builds it.
#pragma once

#include "shell/goodsshop/EBProductCellBase.h"

class EBProductCell : public EBProductCellBase {
public:
    static constexpr const char* kLayoutFile = "EBProductCell.ccb";

    static engine2d::CCObject* create();
    static void registerClasses();
    static EBProductCell* createFromLayout();
};
