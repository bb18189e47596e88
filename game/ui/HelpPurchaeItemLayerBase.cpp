/*
 * Builds a shop item's face as a sprite on a cached sprite frame. It adds a price label carrying
 * its currency icon, then either the save title (for the first Bullet item) or the item's amount.
 * Each label it adds is also held through keep, and the destructor lets go of all three by keeping
 * null in them. A missing picture or digit image is reported and leaves that part out; only a
 * missing face frame makes init fail.
 */
#include "game/ui/HelpPurchaeItemLayerBase.h"

#include <cmath>

#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "framework/PlaySessionServices.h"
#include "game/ui/ShopUserInterface.h"

using namespace engine2d;

namespace {

// The gem beside the price of an item paid in gems is drawn at this scale.
constexpr float kGemIconScale = 0.4f;

// The new node is retained before the old one is released, so keeping the same node again never
// lets its count reach zero in between.
template <typename Node> void keep(Node*& field, Node* node)
{
    if (node) {
        node->retain();
    }
    if (field) {
        field->release();
    }
    field = node;
}

} // namespace

HelpPurchaeItemLayerBase::~HelpPurchaeItemLayerBase()
{
    keep(m_priceLabel, static_cast<CCLabelAtlas*>(nullptr));
    keep(m_amountLabel, static_cast<CCLabelAtlas*>(nullptr));
    keep(m_storageTitle, static_cast<CCSprite*>(nullptr));
}

bool HelpPurchaeItemLayerBase::initWithItem(const std::string& faceImage, const ShopItem& item)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(faceImage.c_str());
    if (!frame) {
        report("shop: the item face %s is not loaded; the item is not shown", faceImage.c_str());
        return false;
    }
    if (!initWithSpriteFrame(frame)) {
        return false;
    }
    m_labelOffset = item.labelOffset;
    m_kind = item.kind;
    // The centre is truncated to a whole pixel; a face 75 wide gives cx 37.
    const float cx = std::trunc(getContentSize().width / 2);
    addPrice(item, cx);
    // Only the first item of the Bullet kind shows the save title. Every other item shows its
    // amount instead.
    if (item.kind == "Bullet" && item.index == 0) {
        addStorageTitle(cx);
    } else {
        addAmount(item, cx);
    }
    return true;
}

void HelpPurchaeItemLayerBase::addPrice(const ShopItem& item, float cx)
{
    const int language = CCApplication::getCurrentLanguage();
    const bool pad = isPad();
    const std::string text = item.priceText(language);
    CCLabelAtlas* price = CCLabelAtlas::labelWithString(
        text.c_str(), "ui_shop_num_01.png", pad ? 20 : 11, pad ? 23 : 15, '.');
    if (!price) {
        report("shop: the price digits ui_shop_num_01.png are missing; the price is not shown");
        return;
    }
    keep(m_priceLabel, price);
    const std::string iconFile = item.priceIcon(language);
    CCSprite* icon = CCSprite::spriteWithFile(iconFile.c_str());
    const bool right = item.iconRightOfPrice(language);
    float halfIcon = 0;
    if (icon) {
        if (item.isGemPriced()) {
            icon->setScale(kGemIconScale);
        }
        // halfIcon is half the icon's drawn width after any gem scale; for example, a 50-wide gem
        // icon at 0.4 gives 10.
        halfIcon = icon->getContentSize().width * icon->getScaleX() / 2;
        // When the icon goes on the right, it is anchored at its left and placed at the label's
        // right end. Otherwise it is anchored at its right and placed at the label's left end.
        icon->setAnchorPoint(right ? CCPoint(0, 0) : CCPoint(1, 0));
        icon->setPosition(right ? CCPoint(price->getContentSize().width, 0) : CCPointZero);
        price->addChild(icon);
    } else {
        report("shop: the currency picture %s is missing; the price stands alone", iconFile.c_str());
    }
    price->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The price centre is shifted away from the icon by halfIcon so that the label and icon
    // together sit about centred on cx. For example, with the icon on the right and halfIcon 10,
    // the price centres at cx - 10.
    price->setPosition(CCPoint(right ? cx - halfIcon : cx + halfIcon, m_labelOffset + (pad ? 40 : 5)));
    addChild(price);
}

void HelpPurchaeItemLayerBase::addStorageTitle(float cx)
{
    const std::string name = PlaySessionServices::shared().resolveResourceName("fonts_shop_cunchu.png");
    CCSprite* title = CCSprite::spriteWithSpriteFrameName(name.c_str());
    if (!title) {
        report("shop: the save's title %s is not loaded; it is not shown", name.c_str());
        return;
    }
    const float widest = isPad() ? 100 : 50;
    // A title wider than 100 (tablet) or 50 (phone) is scaled down to that width; an 80-wide title
    // on a phone gets 50 / 80 = 0.625. Narrower titles keep their size.
    if (title->getContentSize().width > widest) {
        title->setScale(widest / title->getContentSize().width);
    }
    title->setAnchorPoint(CCPoint(0.5f, 0));
    title->setPosition(CCPoint(cx, m_labelOffset + (isPad() ? 137 : 50)));
    keep(m_storageTitle, title);
    addChild(title);
}

void HelpPurchaeItemLayerBase::addAmount(const ShopItem& item, float cx)
{
    const bool pad = isPad();
    const std::string text = std::to_string(item.amount);
    CCLabelAtlas* amount = CCLabelAtlas::labelWithString(
        text.c_str(), "ui_shop_num_04.png", pad ? 15 : 11, pad ? 20 : 15, '0');
    if (!amount) {
        report("shop: the amount digits ui_shop_num_04.png are missing; the amount is not shown");
        return;
    }
    amount->setAnchorPoint(CCPointZero);
    // The amount is anchored at its lower left and moved left by half its truncated width, so it
    // centres on cx.
    amount->setPosition(
        CCPoint(cx - std::trunc(amount->getContentSize().width / 2), m_labelOffset + (pad ? 140 : 50)));
    keep(m_amountLabel, amount);
    addChild(amount);
}
