// A cell of the shop's item list: its menu in the list, of the item's two
// faces, and what a tap on it starts: the store purchase of its product, or
// the enhanced shells paid in gems, asking first where the item says so.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"
#include "game/ui/ShopUserInterface.h"

class TutorialConfirmLayer;

class GoldCoin : public engine2d::CCObject {
public:
    static constexpr int kDialogZ = 1200;

    GoldCoin(const ShopItem& item, ShopUserInterface* list);
    ~GoldCoin() override;

    const ShopItem& getItem() const { return m_item; }

    // Builds the cell's menu of the two faces (normal and pressed) and adds
    // it to the list; the list calls it once. False when a face is missing.
    bool draw(const std::string& normalFace, const std::string& selectedFace);
    // The list is going: the cell's dialog goes with it.
    void detachFromList();

    // A tap on the cell's menu; ignored outside the list's window, while
    // the list is busy or before it has seen a touch.
    void onItemTapped(engine2d::CCObject* sender);
    // Hands the product to the store, the list busy and the progress
    // indicator up until the store reports.
    void buy();
    void onWeaponItem();
    // The dialog's yes: the save goes to the store, the shells are paid in
    // gems at once.
    void buyWithGems();

    // The dialog the cell asks with, by its text's key; empty when none.
    const std::string& getPendingPrompt() const { return m_pendingPrompt; }
    TutorialConfirmLayer* getPendingDialog() const { return m_pendingDialog; }
    void dismissPrompt();

private:
    void showPrompt(const std::string& key, const std::string& text, bool confirms);

    ShopItem m_item;
    ShopUserInterface* m_list;
    std::string m_pendingPrompt;
    TutorialConfirmLayer* m_pendingDialog = nullptr; // retained
};
