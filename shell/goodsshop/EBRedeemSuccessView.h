// The pop-up of a won grab: its ticket, under its own title.
#pragma once

#include "shell/goodsshop/EBUserInfoView.h"

class EBRedeemSuccessView : public EBUserInfoView {
public:
    static constexpr const char* kLayoutFile = "EBRedeemSuccessView.ccb";

    // Autoreleased, from its layout; null (one line on the log) when the
    // layout is refused or lacks a part.
    static EBRedeemSuccessView* create();
};
