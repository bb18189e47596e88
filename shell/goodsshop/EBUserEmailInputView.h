// The e-mail pop-up as the ticket pop-up shows it.
#pragma once

#include "shell/goodsshop/EBUserEmailInputViewBase.h"

class EBUserEmailInputView : public EBUserEmailInputViewBase {
public:
    // Autoreleased; null when it cannot be built.
    static EBUserEmailInputView* create();
};
