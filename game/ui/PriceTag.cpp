/*
 * Finds shop catalogue items by product id or by price in yuan, and places a price (the number
 * plus its currency's picture) on a parent node. Placement reads the current language for the
 * text, the icon and the side the icon stands on.
 */
#include "game/ui/PriceTag.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"

using namespace engine2d;

std::optional<ShopItem> PriceTag::storeItem(const std::string& productId)
{
    // Searches tab 0 and then tab 1, and the first match wins, so an id listed in both resolves to
    // tab 0's item.
    for (int tab : { 0, 1 }) {
        for (const ShopItem& item : ShopUserInterface::catalogue(tab, false)) {
            if (item.productId == productId) {
                return item;
            }
        }
    }
    return std::nullopt;
}

std::optional<ShopItem> PriceTag::itemAtYuan(int yuan)
{
    // Only tab 0 is searched, and the first item with that yuan price is returned.
    for (const ShopItem& item : ShopUserInterface::catalogue(0, false)) {
        if (item.cny == yuan) {
            return item;
        }
    }
    return std::nullopt;
}

CCLabelTTF* PriceTag::attach(CCNode* parent, const ShopItem& item, const CCPoint& centre, const char* font,
    float fontSize)
{
    if (!parent) {
        return nullptr;
    }
    const int language = CCApplication::getCurrentLanguage();
    CCLabelTTF* label = CCLabelTTF::labelWithString(item.priceText(language).c_str(), font, fontSize);
    if (!label) {
        return nullptr;
    }
    CCSprite* currency = CCSprite::spriteWithFile(item.priceIcon(language).c_str());
    if (!currency) {
        // Without its picture the number stands alone, centred on the point.
        report("price: the currency picture %s is missing; the number stands alone", item.priceIcon(language).c_str());
        label->setPosition(centre);
        parent->addChild(label);
        return label;
    }
    // The currency's picture at the label's height, on the side the shop
    // puts it for the language.
    const float labelWidth = label->getContentSize().width;
    // The icon is scaled to the label's height: a label 30 high and an icon 60 high give a scale
    // of 0.5.
    currency->setScale(label->getContentSize().height / currency->getContentSize().height);
    const float currencyWidth = currency->getContentSize().width * currency->getScaleX();
    // The pair is centred as one block. With centre.x 100, a label 60 wide and an icon 20 wide,
    // left is 100 - 40 = 60. An icon on the right stands at 60 + 60 + 10 = 130 with the label at
    // 90; an icon on the left stands at 70 with the label at 60 + 20 + 30 = 110.
    const float left = centre.x - (labelWidth + currencyWidth) / 2;
    const bool right = item.iconRightOfPrice(language);
    currency->setPosition(CCPoint(right ? left + labelWidth + currencyWidth / 2 : left + currencyWidth / 2, centre.y));
    label->setPosition(CCPoint(right ? left + labelWidth / 2 : left + currencyWidth + labelWidth / 2, centre.y));
    parent->addChild(currency);
    parent->addChild(label);
    return label;
}
