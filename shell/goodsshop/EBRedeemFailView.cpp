/*
 * Builds the lost-grab pop-up from its layout through fromLayout.
 */
#include "shell/goodsshop/EBRedeemFailView.h"

EBRedeemFailView* EBRedeemFailView::create() { return fromLayout<EBRedeemFailView>("EBRedeemFailView", kLayoutFile); }
