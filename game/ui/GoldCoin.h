// A cell of the shop's item list: its price in the player's currency, and
// what a tap on it starts: the store purchase of its product, or the
// enhanced shells paid in gems.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"
#include "game/ui/ShopUserInterface.h"

class GoldCoin : public engine2d::CCObject {
public:
    GoldCoin(const ShopItem& item, ShopUserInterface* list);

    const ShopItem& getItem() const { return m_item; }

    // The price as the face shows it for a language (0 other, 1 simplified
    // Chinese, 3 Japanese), and the picture of its currency.
    std::string priceText(int language) const;
    std::string priceIcon(int language) const;

    // A tap on the cell's menu; ignored while the list is busy or has seen
    // no touch yet.
    void onItemTapped(engine2d::CCObject* sender);
    // Hands the product to the store, the list busy until the store reports.
    void buy();
    void onWeaponItem();
    void buyWithGems();

    // The dialog the cell asks with, by its text's key; empty when none.
    const std::string& getPendingPrompt() const { return m_pendingPrompt; }
    void dismissPrompt() { m_pendingPrompt.clear(); }

private:
    bool isGemPriced() const { return m_item.kind == "Bullet" && m_item.index != 0; }

    ShopItem m_item;
    ShopUserInterface* m_list;
    std::string m_pendingPrompt;
};
