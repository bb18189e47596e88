// The shop: an overlay over play with the coin packs and the weapons, and,
// in its one long-lived instance (ShopLayer), the receiver of the store's
// reports, which credits what was bought: coins, the super-weapon save or a
// stage.
#pragma once

#include <map>
#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "game/ui/StoreStep.h"

class PlaySession;
class PlayerActorBase;
class ShopUserInterface;

class ShopLayerBase : public engine2d::CObject,
                      public wrapper::IAPPurchaseLoginDelegate,
                      public wrapper::IAPPurchaseProductDelegate,
                      public wrapper::IAPPurchaseTransactionDelegate {
public:
    ShopLayerBase() = default;
    ~ShopLayerBase() override;

    // A price list larger than this is refused unread.
    static constexpr size_t kMaxPriceListBytes = 64 * 1024;
    static constexpr int kContentTag = 100;
    // Over the play and its HUD.
    static constexpr int kShopZ = 300;
    // The jackpot experience a shop shows at most, so that its counter
    // stays within its places.
    static constexpr int kMaxJackpotExperience = 9999800;

    // The shop the running play has open, if any; cleared when it goes.
    static ShopLayerBase* openedShop();

    virtual bool init() override;
    virtual void closeShop();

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

    // Opens over the running play: pauses it and builds the current tab.
    void openShop();
    // The score bar's, the out-of-coins prompt's and the backpack's way in:
    // a new shop over the play's scene on the coin tab. Null when the
    // play has no scene.
    static ShopLayerBase* openOver(PlaySession* play);
    // (integer setting "JackPotExperienceCount" + 100) / 100.
    static int jackpotValueFromSettings();

    int getCurrentTab() const { return m_currentTab; }
    void setCurrentTab(int tab) { m_currentTab = tab; }
    int getJackpotValue() const { return m_jackpotValue; }
    void setJackpotValue(int value) { m_jackpotValue = value; }
    // The item list's busy flag: set while a purchase runs.
    bool isBusy() const;
    void setBusy(bool busy);
    ShopUserInterface* getItemList() const { return m_itemList; }
    const std::map<std::string, float>& getProductPrices() const { return m_productPrices; }
    // How many times a tab's content has been built.
    int getContentBuilds() const { return m_contentBuilds; }

    void showCoinTab() { showTab(0); }
    void showWeaponTab() { showTab(1); }

protected:
    void onMenuItemClicked(engine2d::CCObject* sender) override;

private:
    void showTab(int tab);
    void buildContent();
    void creditStage(const std::string& productId, int index);
    static std::map<std::string, std::string> purchaseParameters(const PlayerActorBase& player);

    std::map<std::string, float> m_productPrices;
    int m_currentTab = 0;
    int m_jackpotValue = 1;
    int m_contentBuilds = 0;
    ShopUserInterface* m_itemList = nullptr;
    bool m_opened = false;
};
