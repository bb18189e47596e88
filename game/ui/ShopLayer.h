// The one long-lived shop, which hears the store's reports for the whole
// run; it is never shown.
#pragma once

#include "game/ui/ShopLayerBase.h"

class ShopLayer : public ShopLayerBase {
public:
    static ShopLayer* sharedShopLayer();
    static void purgeSharedShopLayer();
};
