// The cell class of the shop's item list, for coin packs and weapons
// alike: the item's menu of its two faces, normal and pressed.
#pragma once

#include <string>

#include "game/ui/ItemForSaleBase.h"

class GoldCoin : public ItemForSaleBase {
public:
    using ItemForSaleBase::ItemForSaleBase;

    // Builds the cell's menu of the two faces (normal and pressed) and adds
    // it to the list; the list calls it once. False when a face is missing.
    bool draw(const std::string& normalFace, const std::string& selectedFace);
};
