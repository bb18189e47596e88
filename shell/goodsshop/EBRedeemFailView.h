// The pop-up of a lost grab, under its own title.
#pragma once

#include "shell/goodsshop/EBUserInfoView.h"

class EBRedeemFailView : public EBUserInfoView {
public:
    // Autoreleased; null when it cannot be built.
    static EBRedeemFailView* create();

protected:
    const char* title() const override { return "很遗憾，本次抢购失败"; }
};
