// The pop-up of a lost grab, under its own title.
#pragma once

#include "shell/goodsshop/EBUserInfoView.h"

class EBRedeemFailView : public EBUserInfoView {
public:
    static constexpr const char* kLayoutFile = "EBRedeemFailView.ccb";

    // Autoreleased, from its layout; null (one line on the log) when the
    // layout is refused or lacks a part.
    static EBRedeemFailView* create();
};
