// The pop-up of a won grab: its ticket, under its own title.
#pragma once

#include "shell/goodsshop/EBUserInfoView.h"

class EBRedeemSuccessView : public EBUserInfoView {
public:
    // Autoreleased; null when it cannot be built.
    static EBRedeemSuccessView* create();

protected:
    const char* title() const override { return "恭喜您抢购成功！"; }
};
