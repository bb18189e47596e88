// The ticket pop-up of the shop, and the success and failure pop-ups of a
// grab, which show the same ticket under their own titles.
#pragma once

#include "shell/goodsshop/EBUserInfoViewBase.h"

class EBUserInfoView : public EBUserInfoViewBase {
public:
    // Autoreleased; null when it cannot be built.
    static EBUserInfoView* create();
    // Copies the code without a notice.
    void nothing(engine2d::CCObject* sender = nullptr);
};
