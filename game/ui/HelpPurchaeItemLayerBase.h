// The face of a shop item: the cell's picture with its price beside the
// picture of the currency, and what the item gives: the coins of a pack,
// the number of shells, or the super-weapon save's title.
#pragma once

#include <string>

#include "engine2d/sprite_nodes/CCSprite.h"

namespace engine2d {
class CCLabelAtlas;
}

struct ShopItem;

class HelpPurchaeItemLayerBase : public engine2d::CCSprite {
public:
    ~HelpPurchaeItemLayerBase() override;

    // Builds the face on the sprite frame of the face image, priced in the
    // device's language; false when the frame is missing.
    bool initWithItem(const std::string& faceImage, const ShopItem& item);

    engine2d::CCLabelAtlas* getPriceLabel() const { return m_priceLabel; }
    engine2d::CCLabelAtlas* getAmountLabel() const { return m_amountLabel; }
    engine2d::CCSprite* getStorageTitle() const { return m_storageTitle; }

private:
    void addPrice(const ShopItem& item, float cx);
    void addStorageTitle(float cx);
    void addAmount(const ShopItem& item, float cx);

    float m_labelOffset = 0;
    std::string m_kind;
    engine2d::CCLabelAtlas* m_priceLabel = nullptr; // retained
    engine2d::CCLabelAtlas* m_amountLabel = nullptr; // retained
    engine2d::CCSprite* m_storageTitle = nullptr; // retained
};
