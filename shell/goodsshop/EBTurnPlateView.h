// The wheel as the shop shows it.
#pragma once

#include "shell/goodsshop/EBTurnplateBaseView.h"

class EBTurnPlateView : public EBTurnplateBaseView {
public:
    // Autoreleased, from its layout; null (one line on the log) when the
    // layout is refused or lacks a part.
    static EBTurnPlateView* create();
};
