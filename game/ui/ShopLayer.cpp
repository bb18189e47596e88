/*
 * Keeps one ShopLayer for the whole run. The first sharedShopLayer call makes it, initialises it
 * and sets it as the store step's product and transaction delegate. purgeSharedShopLayer undoes
 * both.
 */
#include "game/ui/ShopLayer.h"

namespace {
ShopLayer* g_sharedShop = nullptr;
}

ShopLayer* ShopLayer::sharedShopLayer()
{
    if (!g_sharedShop) {
        g_sharedShop = new ShopLayer();
        g_sharedShop->init();
        StoreStep* store = StoreStep::sharedStoreStep();
        store->setProductDelegate(g_sharedShop);
        store->setTransactionDelegate(g_sharedShop);
    }
    return g_sharedShop;
}

void ShopLayer::purgeSharedShopLayer()
{
    if (g_sharedShop) {
        ShopLayer* shop = g_sharedShop;
        // The global is cleared before the release, so a call made during the release builds a new
        // shop instead of returning the dying one.
        g_sharedShop = nullptr;
        // A report still due finds no one rather than a gone shop.
        StoreStep* store = StoreStep::sharedStoreStep();
        store->setProductDelegate(nullptr);
        store->setTransactionDelegate(nullptr);
        shop->release();
    }
}
