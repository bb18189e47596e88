// The wheel as the shop shows it.
#pragma once

#include "shell/goodsshop/EBTurnplateBaseView.h"

class EBTurnPlateView : public EBTurnplateBaseView {
public:
    // Autoreleased; null when it cannot be built.
    static EBTurnPlateView* create();
};
