// The purchase confirmation as its interface file builds it.
#pragma once

#include "shell/goodsshop/EBAlertViewBase.h"

class EBAlertView : public EBAlertViewBase {
public:
    static constexpr const char* kLayoutFile = "EBPayConfirmViewController.ccb";

    // Registered with the class registry as "EBAlertView".
    static engine2d::CCObject* create();
    static void registerClasses();
    // Autoreleased; null (one line on the log) when the layout is refused.
    static EBAlertView* createFromLayout();
};
