// The e-mail pop-up as the ticket pop-up shows it.
#pragma once

#include "shell/goodsshop/EBUserEmailInputViewBase.h"

class EBUserEmailInputView : public EBUserEmailInputViewBase {
public:
    static constexpr const char* kLayoutFile = "EBUserEmailInputView.ccb";

    // Autoreleased, from its layout; null (one line on the log) when the
    // layout is refused or lacks a part.
    static EBUserEmailInputView* create();
};
