// The shop's controller as the root view controller creates it.
#pragma once

#include "shell/goodsshop/EBProductViewControllerBase.h"

class EBProductViewController : public EBProductViewControllerBase {
public:
    // Autoreleased; null when it cannot be built.
    static EBProductViewController* create();
};
