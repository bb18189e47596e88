// The ticket pop-up of the shop, and the success and failure pop-ups of a
// grab, which show the same ticket under their own titles.
#pragma once

#include "shell/goodsshop/EBUserInfoViewBase.h"

class EBUserInfoView : public EBUserInfoViewBase {
public:
    static constexpr const char* kLayoutFile = "EBUserInfoViewController.ccb";

    // Autoreleased, from its layout; null (one line on the log) when the
    // layout is refused or lacks a part.
    static EBUserInfoView* create();
    // Copies the code without a notice.
    void nothing(engine2d::CCObject* sender = nullptr);
};
