// A cell of the shop's item list, as the list sees it: its item, and what a
// tap on it starts: the store purchase of its product, or the enhanced
// shells paid in gems, asking first where the item says so. The cell class
// (GoldCoin) adds the faces it is drawn with.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"
#include "game/ui/ShopUserInterface.h"

class TutorialConfirmLayer;

class ItemForSaleBase : public engine2d::CCObject {
public:
    static constexpr int kDialogZ = 1200;

    ItemForSaleBase(const ShopItem& item, ShopUserInterface* list);
    ~ItemForSaleBase() override;

    const ShopItem& getItem() const { return m_item; }
    // The list is going: the cell's dialog goes with it.
    void detachFromList();

    // A tap on the cell's menu; ignored outside the list's window, while
    // the list is busy or before it has seen a touch.
    void onItemTapped(engine2d::CCObject* sender);
    // Hands the product to the store, the list busy and the progress
    // indicator up until the store reports.
    void buy();
    // The purchase of an item marked to be bought again: the same store
    // purchase.
    void buyAgain();
    void onWeaponItem();
    // The dialog's yes: the save goes to the store, the shells are paid in
    // gems at once.
    void buyWithGems();

    // The dialog the cell asks with, by its text's key; empty when none.
    const std::string& getPendingPrompt() const { return m_pendingPrompt; }
    TutorialConfirmLayer* getPendingDialog() const { return m_pendingDialog; }
    void dismissPrompt();

protected:
    ShopItem m_item;
    ShopUserInterface* m_list;

private:
    void showPrompt(const std::string& key, const std::string& text, bool confirms);

    std::string m_pendingPrompt;
    TutorialConfirmLayer* m_pendingDialog = nullptr; // retained
};
