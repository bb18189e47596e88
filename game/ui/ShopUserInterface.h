// The shop's item list of one tab: the coin packs, or the super-weapon save
// and the enhanced shells (the save's row goes once it has been bought).
#pragma once

#include <string>
#include <vector>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class GoldCoin;
class ShopLayerBase;

// One item of the catalogue.
struct ShopItem {
    std::string productId; // empty for an item paid in gems
    int index;
    std::string nameKey;
    int amount;
    std::string kind; // "GoldCoin" or "Bullet"
    float x, y;
    float labelOffset;
    int usdCents;
    int cny; // the gem price of an item paid in gems
    int jpy; // the same gem price for such an item
};

class ShopUserInterface : public engine2d::CCLayer {
public:
    ~ShopUserInterface() override;

    // The rows of a tab: 0 coin packs, 1 weapons, as the save's purchase
    // stands.
    static std::vector<ShopItem> catalogue(int tab, bool saveBought);

    bool init() override;
    void setTab(int tab) { m_tab = tab; }
    int getTab() const { return m_tab; }
    void setShop(ShopLayerBase* shop) { m_shop = shop; }
    ShopLayerBase* getShop() const { return m_shop; }
    void setBusy(bool busy) { m_busy = busy; }
    bool isBusy() const { return m_busy; }
    void setTouchSeen(bool seen) { m_touchSeen = seen; }
    bool getTouchSeen() const { return m_touchSeen; }
    int getJackpotValue() const { return m_jackpotValue; }
    void setJackpotValue(int value) { m_jackpotValue = value; }
    const std::vector<GoldCoin*>& getItems() const { return m_items; }

private:
    void buildItems();

    std::vector<GoldCoin*> m_items;
    ShopLayerBase* m_shop = nullptr;
    int m_tab = 0;
    int m_jackpotValue = 1;
    bool m_busy = false;
    bool m_touchSeen = false;
};
