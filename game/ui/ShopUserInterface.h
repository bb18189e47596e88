// The shop's item list of one tab: the coin packs, or the super-weapon save
// and the enhanced shells (the save's row goes once it has been bought). It
// draws only inside the shop's window and pages by its arrows or a swipe;
// every tab of this catalogue fits on one page, so the list stays in place.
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
    bool again; // a tap buys it again (ItemForSaleBase::buyAgain); no item of the catalogue is

    // Paid in gems on the spot rather than through the store.
    bool isGemPriced() const { return kind == "Bullet" && index != 0; }
    // The price as the face shows it for a language (0 other, 1 simplified
    // Chinese, 3 Japanese), the picture of its currency, and whether that
    // picture stands to the right of the number.
    std::string priceText(int language) const;
    std::string priceIcon(int language) const;
    bool iconRightOfPrice(int language) const;
};

class ShopUserInterface : public engine2d::CCLayer {
public:
    // Ahead of the shop's menus, without taking their touches.
    static constexpr int kTouchPriority = -130;
    // The menu of item i has tag kFirstItemTag + i.
    static constexpr int kFirstItemTag = 12344;
    static constexpr int kItemZ = 1;
    static constexpr float kPageSlideSeconds = 0.2f;

    ~ShopUserInterface() override;

    // The rows of a tab: 0 coin packs, 1 weapons, as the save's purchase
    // stands.
    static std::vector<ShopItem> catalogue(int tab, bool saveBought);

    // Takes touches and builds the cells of the tab; the shop sets the tab
    // and itself first.
    bool init() override;
    void visit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;

    // The window the list is seen through, in the shop's space.
    static engine2d::CCRect clipRect();
    // Whether a cell's menu at this x (in the shop's space) is inside the
    // window, where taps on it count.
    static bool isInWindow(float x);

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
    int getPage() const { return m_page; }
    int getPageCount() const { return m_pageCount; }

private:
    void buildItems();
    // Turns the page when the touch starts on an arrow; true when it did
    // start on one.
    bool hitPageArrow(const engine2d::CCPoint& at);
    void slideTo(float x);

    std::vector<GoldCoin*> m_items;
    ShopLayerBase* m_shop = nullptr;
    int m_tab = 0;
    int m_jackpotValue = 1;
    int m_page = 1;
    int m_pageCount = 1;
    engine2d::CCPoint m_touchStart;
    bool m_arrowHit = false;
    bool m_busy = false;
    bool m_touchSeen = false;
};
