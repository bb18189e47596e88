/*
 * Turns on the keypad after the base init, so each shown view gets the back key.
 */
#include "shell/goodsshop/EBShownViewBase.h"

bool EBShownViewBase::init()
{
    if (!EBPopViewBase::init()) {
        return false;
    }
    setKeypadEnabled(true);
    return true;
}
