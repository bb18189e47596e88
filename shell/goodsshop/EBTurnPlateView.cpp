/*
 * Builds the shop's prize wheel from its layout through fromLayout.
 */
#include "shell/goodsshop/EBTurnPlateView.h"

EBTurnPlateView* EBTurnPlateView::create() { return fromLayout<EBTurnPlateView>("EBTurnPlateView", kLayoutFile); }
