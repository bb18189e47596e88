/*
 * Builds the won-grab pop-up from its layout through fromLayout.
 */
#include "shell/goodsshop/EBRedeemSuccessView.h"

EBRedeemSuccessView* EBRedeemSuccessView::create() { return fromLayout<EBRedeemSuccessView>("EBRedeemSuccessView", kLayoutFile); }
