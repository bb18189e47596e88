// What a store product costs, as the shop writes it for the player's
// language: the number beside the picture of its currency. Dialogs that
// offer a purchase through the store show it so that the player knows the
// price before answering.
#pragma once

#include <optional>
#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "game/ui/ShopUserInterface.h"

namespace engine2d {
class CCLabelTTF;
class CCNode;
}

class PriceTag {
public:
    // The catalogue's item of the store product, or none when the shop
    // sells no such product.
    static std::optional<ShopItem> storeItem(const std::string& productId);
    // The catalogue's coin pack at this price in yuan: the store's price
    // tier of that sum in every currency; none when there is none.
    static std::optional<ShopItem> itemAtYuan(int yuan);

    // Adds the price of the item to the parent, the number and its
    // currency's picture centred together on the point; returns the
    // number's label (null when it cannot be drawn).
    static engine2d::CCLabelTTF* attach(engine2d::CCNode* parent, const ShopItem& item,
        const engine2d::CCPoint& centre, const char* font, float fontSize);
};
