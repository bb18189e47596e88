// The shop: an overlay over play, laid out by "GUI_GameShopLayer.ccb", with
// the coin packs and the weapons and the jackpot counter, and,
// in its one long-lived instance (ShopLayer), the receiver of the store's
// reports, which credits what was bought: coins, the super-weapon save or a
// stage.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "game/ui/BackKeyPanel.h"
#include "game/ui/StoreStep.h"

namespace engine2d {
class CCLabelAtlas;
}

class JackPot;
class PlaySession;
class PlayerActorBase;
class ShopUserInterface;

class ShopLayerBase : public BackKeyPanel<engine2d::CObject>,
                      public wrapper::IAPPurchaseLoginDelegate,
                      public wrapper::IAPPurchaseProductDelegate,
                      public wrapper::IAPPurchaseTransactionDelegate {
public:
    static constexpr const char* kLayoutFile = "GUI_GameShopLayer.ccb";
    // A price list larger than this is refused unread.
    static constexpr size_t kMaxPriceListBytes = 64 * 1024;
    static constexpr int kContentTag = 100;
    static constexpr int kContentZ = 100;
    static constexpr int kItemListZ = 422;
    static constexpr int kJackpotZ = 990;
    // Over the play and its HUD in the scene's main layer, below the
    // dialogs the shop asks with.
    static constexpr int kShopZ = 301;
    static constexpr int kJackpotBubbleZ = 108;

    // The nodes of the layout the shop keeps.
    enum Member {
        kJinBiPoint,
        kWuQiPoing,
        kJiangLiPoing,
        kJinBiButton,
        kWuQiButton,
        kBackSp,
        kJinBiSprite,
        kWuQiSprite,
        kSpriteL,
        kSpriteR,
        kShopLabel,
        kShopMaxLabel,
        kBackButton,
        kMemberCount
    };
    static constexpr std::array<const char*, kMemberCount> kMemberNames = { "m_JinBiPoint", "m_WuQiPoing",
        "m_JiangLiPoing", "m_jinBiButton", "m_wuQiButton", "m_backSp", "m_jinBiSprite", "m_wuQiSprite",
        "m_SpriteL", "m_SpriteR", "m_ShopLabel", "m_ShopMaxLabel", "m_backButton" };

    ShopLayerBase() = default;
    ~ShopLayerBase() override;

    // The creator registered as "ShopLayer" and "ShopLayerBase": a plain
    // shop, never the long-lived one.
    static engine2d::CCObject* create();
    static void registerClasses();
    // The shop read from its layout, autoreleased; null when the layout is
    // refused.
    static ShopLayerBase* createFromLayout();

    // The shop the running play has open, if any; cleared when it goes.
    static ShopLayerBase* openedShop();

    void registerMemberSetters() override;
    void onNodeLoaded() override;
    virtual bool init() override;
    virtual void closeShop();
    // The back key closes the shop, as its back button does.
    void keyBackClicked() override;

    // The store's reports.
    void didLoginFail() override;
    void didLoginSuccess() override;
    void didReceiveProducts(engine2d::CCArray* productIds) override;
    void didReceiveProductPrices(const std::string& xml) override;
    void didTransactionFail(const std::string& productId) override;
    void didTransactionComplete(const std::string& productId) override;
    void didTransactionRestore(const std::string& productId) override;
    void didTransactionSettle(const std::string& productId) override;
    void didTransactionDrop(const std::string& productId) override;

    // Opens over the running play: hides its controls, pauses it and builds
    // the current tab.
    void openShop();
    // The score bar's and the out-of-coins prompt's way in (the coin tab)
    // and the backpack's (the weapon tab): the shop from its layout over
    // the play's scene. Null when the play has no scene or the layout is
    // refused.
    static ShopLayerBase* openOver(PlaySession* play, int tab);
    // (integer setting "JackPotExperienceCount" + 100) / 100.
    static int jackpotValueFromSettings();
    // The bubble over play with the jackpot's payout; only in the game
    // scene.
    void showJackpotBubble(int amount);

    int getCurrentTab() const { return m_currentTab; }
    void setCurrentTab(int tab) { m_currentTab = tab; }
    int getJackpotValue() const { return m_jackpotValue; }
    void setJackpotValue(int value) { m_jackpotValue = value; }
    // The item list's busy flag: set while a purchase runs.
    bool isBusy() const;
    void setBusy(bool busy);
    ShopUserInterface* getItemList() const { return m_itemList; }
    JackPot* getJackpot() const { return m_jackpot; }
    const std::map<std::string, float>& getProductPrices() const { return m_productPrices; }
    // How many times a tab's content has been built.
    int getContentBuilds() const { return m_contentBuilds; }
    engine2d::CCNode* getMember(Member which) const { return m_members[which]; }
    engine2d::CCLabelAtlas* getPageLabel() const { return m_pageLabel; }
    engine2d::CCLabelAtlas* getPageCountLabel() const { return m_pageCountLabel; }
    // What the player holds, under the list: the coins and the gems the
    // items are paid with, kept current while the shop is open.
    engine2d::CCLabelAtlas* getHoldingLabel(int which) const { return m_holdingLabels[which]; }
    void update(float dt) override;
    // The highlight of the chosen tab shows, the other's hides.
    void showTabHighlight(int tab);

    void showCoinTab() { showTab(0); }
    void showWeaponTab() { showTab(1); }

protected:
    void onMenuItemClicked(engine2d::CCObject* sender) override;

private:
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);
    void showTab(int tab);
    void buildContent();
    void removeBubble(engine2d::CCNode* bubble);
    engine2d::CCLabelAtlas* addPageLabel(engine2d::CCNode* content, Member place);
    void addHoldings(engine2d::CCNode* content);
    void creditStage(const std::string& productId, int index);
    static std::map<std::string, std::string> purchaseParameters(const PlayerActorBase& player);

    std::map<std::string, float> m_productPrices;
    std::array<engine2d::CCNode*, kMemberCount> m_members {};
    int m_currentTab = 0;
    int m_jackpotValue = 1;
    int m_contentBuilds = 0;
    ShopUserInterface* m_itemList = nullptr; // retained
    JackPot* m_jackpot = nullptr; // retained
    engine2d::CCLabelAtlas* m_pageLabel = nullptr;
    engine2d::CCLabelAtlas* m_pageCountLabel = nullptr;
    std::array<engine2d::CCLabelAtlas*, 2> m_holdingLabels {}; // coins, gems
    bool m_opened = false;
};
