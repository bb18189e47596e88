// The goods shop's views that are shown on their own over the shop's body:
// the purchase confirmation, the won-item notice, the ticket and its e-mail
// form, the results, the offer's detail and the prize wheel. The list's
// cells share their base and are never shown on their own.
//
// Such a view takes the back key from the moment it is on the screen until
// it leaves, ahead of the shop and of the view it was opened from (it
// registers as it enters, after them), and answers it as its own close
// button does.
#pragma once

#include "shell/goodsshop/EBPopViewBase.h"

class EBShownViewBase : public EBPopViewBase {
public:
    // Touch and keypad on, no layout yet.
    bool init() override;
    void keyBackClicked() override = 0;
};
