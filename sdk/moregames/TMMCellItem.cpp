/*
 * One more-games tile built from a layout file. createFromLayout registers the class with the
 * factory, loads the node graph and calls build. build sizes each named node and adds the icon
 * shadow, the busy spinner, the labels, the button's face and press layers and the turned reward
 * sash. setAdObj attaches an ad and its publisher, subscribing to icon changes, and reloadView
 * fills the tile from them. The touch handler calls buttonDown, then buttonUpIn or
 * buttonUpOutside; buttonUpIn leads to download, which counts the click, hands out any reward,
 * closes the panel and opens the ad's link.
 */
#include "sdk/moregames/TMMCellItem.h"

#include "sdk/ads/TMAdAddress.h"
#include "sdk/moregames/TMMIndicatorView.h"
#include "sdk/moregames/TMMRewardManager.h"
#include "sdk/moregames/TMMoreGameController.h"

#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/Utf8.h"
#include "engine2d/textures/CCTexture2D.h"

#include <algorithm>
#include <cstdio>

using namespace engine2d;

namespace {

constexpr const char* kFont = "Helvetica";
constexpr const char* kBoldFont = "Helvetica-Bold";
const ccColor3B kNameColour { 255, 255, 255 };
const ccColor3B kDescriptionColour { 190, 210, 235 };
const ccColor3B kWhite { 255, 255, 255 };
const ccColor4B kButtonColour { 46, 150, 60, 255 };
const ccColor4B kSashColour { 230, 120, 30, 255 };
// A pressed button darkens under black at alpha 0.3.
constexpr GLubyte kPressedAlpha = 77;
constexpr GLubyte kShadowAlpha = 178;
// The sash runs across the tile's corner; its labels turn with it.
constexpr float kSashAngle = -45;
constexpr int kStars = 5;

// The node's own rectangle, in world points.
CCRect worldRect(CCNode* node)
{
    const CCSize size = node->getContentSize();
    const CCPoint low = node->convertToWorldSpace(CCPointZero);
    const CCPoint high = node->convertToWorldSpace(CCPoint(size.width, size.height));
    return CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
        std::abs(high.y - low.y));
}

CCPoint middle(CCNode* node) { return CCPoint(node->getContentSize().width / 2, node->getContentSize().height / 2); }

} // namespace

CCObject* TMMCellItem::create()
{
    auto* item = new TMMCellItem();
    item->init();
    return item;
}

TMMCellItem* TMMCellItem::createFromLayout(bool isPad)
{
    // The reader makes nodes by class name, so the factory entry must exist before the file is
    // read.
    CClassFactory::getInstance()->registerClass("TMMCellItem", &TMMCellItem::create);
    const char* file = isPad ? kPadLayoutFile : kLayoutFile;
    auto* item = dynamic_cast<TMMCellItem*>(CCBReader::sharedReader()->nodeGraphFromFile(file));
    if (!item) {
        report("more games: the tile layout %s is missing or not a tile", file);
        return nullptr;
    }
    // Set before build, which scales every part by it.
    item->m_isPad = isPad;
    if (!item->build()) {
        report("more games: the tile layout %s lacks some of its named nodes", file);
        return nullptr;
    }
    return item;
}

bool TMMCellItem::prefersChinese()
{
    const std::vector<std::string> languages = Locale::preferredLanguages();
    // Chinese only when the first preferred language is exactly "zh-Hans".
    return !languages.empty() && languages.front() == "zh-Hans";
}

std::string TMMCellItem::getPriceStr(double price, std::int64_t currency)
{
    if (price <= 0) {
        return prefersChinese() ? "免费" : "FREE";
    }
    char text[64];
    // A nonzero currency shows dollars and zero shows yuan, for example 0.99 with currency 1 gives
    // "$0.99".
    std::snprintf(text, sizeof text, currency != 0 ? "$%.02f" : "¥%.02f", price);
    return text;
}

std::string TMMCellItem::downloadLabelText(bool isPad)
{
    if (prefersChinese()) {
        return "下载送";
    }
    return isPad ? "Download to Earn" : "Download";
}

void TMMCellItem::registerMemberSetters()
{
    struct Named {
        const char* setter;
        CMemberSetter set;
    };
// Each entry maps the setter name "set" plus the node name, such as "setimgIcon", to a lambda that
// stores the node in the matching member.
#define TMM_OUTLET(name, member) \
    { "set" name, [](CObject* owner, CCNode* node) { static_cast<TMMCellItem*>(owner)->member = node; } }
    const Named outlets[] = {
        TMM_OUTLET("imgIcon", m_imgIcon),
        TMM_OUTLET("btnDownload", m_btnDownload),
        TMM_OUTLET("btnIcon", m_btnIcon),
        TMM_OUTLET("lblAppName", m_lblAppName),
        TMM_OUTLET("lblAppDescription", m_lblAppDescription),
        TMM_OUTLET("lblDownload", m_lblDownload),
        TMM_OUTLET("lblRewardCount", m_lblRewardCount),
        TMM_OUTLET("lblCurrencyName", m_lblCurrencyName),
        TMM_OUTLET("viewStars", m_viewStars),
        TMM_OUTLET("viewReward", m_viewReward),
        TMM_OUTLET("shadow", m_shadow),
    };
#undef TMM_OUTLET
    for (const Named& outlet : outlets) {
        m_memberSetters[outlet.setter] = outlet.set;
    }
}

// The label fills the spot's rectangle, centred in it, with a font size of the spot's height times
// fontScale; a null spot gives no label.
CCLabelTTF* TMMCellItem::addLabel(CCNode* spot, ccColor3B colour, bool bold, const char* text,
    CCTextAlignment alignment, float fontScale)
{
    if (!spot) {
        return nullptr;
    }
    const CCSize size = spot->getContentSize();
    CCLabelTTF* label = CCLabelTTF::labelWithString(
        text, CCSize(size.width, size.height), alignment, bold ? kBoldFont : kFont, size.height * fontScale);
    label->setColor(colour);
    label->setPosition(middle(spot));
    spot->addChild(label);
    return label;
}

bool TMMCellItem::build()
{
    // The layout places the parts by their centres; their sizes are the
    // phone's points, 2.1 times them on a tablet.
    const float scale = m_isPad ? kPadScale : 1;
    struct Part {
        CCNode* node;
        float width, height;
    };
    // Width and height in phone points; for example the tile's 226 by 71 becomes 474.6 by 149.1 on
    // a tablet.
    const Part parts[] = { { this, 226, 71 }, { m_shadow, 54, 54 }, { m_imgIcon, 54, 54 }, { m_btnIcon, 54, 54 },
        { m_lblAppName, 86, 15 }, { m_lblAppDescription, 86, 12 }, { m_viewStars, 60, 12 },
        { m_btnDownload, 56, 24 }, { m_viewReward, 48, 48 }, { m_lblDownload, 52, 10 },
        { m_lblRewardCount, 24, 11 }, { m_lblCurrencyName, 32, 11 } };
    for (const Part& part : parts) {
        // Every named node is needed: a layout that lacks one gives no tile.
        if (!part.node) {
            return false;
        }
        part.node->setContentSize(CCSize(part.width * scale, part.height * scale));
    }
    // The shadow: black at 0.7 behind the icon, offset down and right.
    const CCSize icon = m_imgIcon->getContentSize();
    const float offset = m_isPad ? 5 : 3;
    auto* shade = CCLayerColor::create(ccColor4B { 0, 0, 0, kShadowAlpha });
    shade->setContentSize(icon);
    shade->setPosition(CCPoint(offset, -offset));
    m_shadow->addChild(shade);

    // The busy overlay: the dimmed spinner, icon-sized.
    m_busyOverlay = TMMIndicatorView::create(false);
    // Retained because setIcon adds it to and removes it from the icon repeatedly; the destructor
    // releases it.
    m_busyOverlay->retain();
    // The spinner is scaled to the icon's width.
    m_busyOverlay->setScale(icon.width / m_busyOverlay->getContentSize().width);
    m_busyOverlay->setPosition(middle(m_imgIcon));

    m_nameLabel = addLabel(m_lblAppName, kNameColour, true);
    m_descriptionLabel = addLabel(m_lblAppDescription, kDescriptionColour, false);

    const CCSize button = m_btnDownload->getContentSize();
    m_buttonFace = CCLayerColor::create(kButtonColour);
    m_buttonFace->setContentSize(button);
    m_btnDownload->addChild(m_buttonFace);
    m_buttonPress = CCLayerColor::create(ccColor4B { 0, 0, 0, 0 });
    m_buttonPress->setContentSize(button);
    // The press layer sits at depth 2, above the price label at 1 and the face at 0. It stays
    // transparent until buttonDown darkens it.
    m_btnDownload->addChild(m_buttonPress, 2);

    // The sash under the three turned labels.
    const CCSize reward = m_viewReward->getContentSize();
    auto* sash = CCLayerColor::create(kSashColour);
    // The sash is 1.45 times the reward view's width so its turned ends still cross the corner; at
    // depth -1 it lies behind the labels.
    sash->setContentSize(CCSize(reward.width * 1.45f, reward.height * 0.6f));
    sash->setIsRelativeAnchorPoint(true);
    sash->setAnchorPoint(CCPoint(0.5f, 0.5f));
    sash->setPosition(middle(m_viewReward));
    sash->setRotation(kSashAngle);
    m_viewReward->addChild(sash, -1);
    addLabel(m_lblDownload, kWhite, true, downloadLabelText(m_isPad).c_str(), kCCTextAlignmentCenter);
    m_rewardLabel = addLabel(m_lblRewardCount, kWhite, true, "", kCCTextAlignmentCenter);
    m_currencyLabel = addLabel(m_lblCurrencyName, kWhite, true, "", kCCTextAlignmentCenter);
    for (CCNode* turned : { m_lblDownload, m_lblRewardCount, m_lblCurrencyName }) {
        turned->setRotation(kSashAngle);
    }
    return true;
}

TMMCellItem::~TMMCellItem()
{
    // The observer's lambda captures this tile, so it must be removed before the tile goes.
    if (m_adObject && m_iconObserver) {
        m_adObject->removeIconObserver(m_iconObserver);
    }
    if (m_busyOverlay) {
        m_busyOverlay->release();
    }
}

void TMMCellItem::setAdObj(const std::shared_ptr<TMMAdObject>& ad, const std::shared_ptr<TMMPublisher>& publisher)
{
    // The old ad's observer is dropped before switching, so the previous ad no longer updates this
    // tile.
    if (m_adObject && m_iconObserver) {
        m_adObject->removeIconObserver(m_iconObserver);
        m_iconObserver = 0;
    }
    m_adObject = ad;
    m_publisher = publisher;
    if (m_adObject) {
        m_iconObserver = m_adObject->addIconObserver([this] { setIcon(m_adObject->icon_image()); });
    }
    reloadView();
}

void TMMCellItem::reloadView()
{
    // A null name label means build did not complete, so there is nothing to fill.
    if (!m_adObject || !m_nameLabel) {
        return;
    }
    m_nameLabel->setString(m_adObject->app_name.c_str());
    m_descriptionLabel->setString(m_adObject->app_description.c_str());
    m_currencyLabel->setString(m_publisher ? m_publisher->currencyname.c_str() : "");
    // The price's font depends on its length: a new label each time.
    const std::string price = getPriceStr(m_adObject->price, m_adObject->currency);
    if (m_priceLabel) {
        m_priceLabel->removeFromParentAndCleanup(true);
    }
    // Counted in characters as the platform counts them (UTF-16 units), not bytes.
    m_priceBold = Utf8::toUtf16(price).size() >= kLongPrice;
    // Reordered to depth 1: above the green face, below the press layer.
    m_priceLabel = addLabel(m_btnDownload, kWhite, m_priceBold, price.c_str(), kCCTextAlignmentCenter, 0.55f);
    m_btnDownload->reorderChild(m_priceLabel, 1);
    setIcon(m_adObject->icon_image());
    loadStars();
    m_viewReward->setVisible(m_adObject->showRewardInfo);
    if (m_adObject->showRewardInfo) {
        m_rewardLabel->setString(std::to_string(m_adObject->rewardCount).c_str());
    }
}

void TMMCellItem::setIcon(const std::shared_ptr<TMMImage>& image)
{
    if (!m_imgIcon) {
        return;
    }
    // Any previous picture is removed on each call, even when the new image fails to decode.
    if (m_iconPicture) {
        m_iconPicture->removeFromParentAndCleanup(true);
        m_iconPicture = nullptr;
    }
    CCSprite* picture = nullptr;
    if (image) {
        CCImage decoded;
        const std::string& bytes = image->data();
        auto* texture = new CCTexture2D();
        if (decoded.initWithImageData(bytes.data(), static_cast<int>(bytes.size()))
            && texture->initWithImage(&decoded)) {
            picture = CCSprite::spriteWithTexture(texture);
        }
        // The sprite holds its own reference, so this release leaves the texture alive only when a
        // sprite was made.
        texture->release();
    }
    // Without a usable picture the shadow is hidden and the spinner shows in the icon's place.
    if (!picture) {
        m_shadow->setVisible(false);
        if (!m_busyOverlay->getParent()) {
            m_imgIcon->addChild(m_busyOverlay, 1);
        }
        return;
    }
    const CCSize side = m_imgIcon->getContentSize();
    const CCSize size = picture->getContentSize();
    // Stretches the picture to fill the icon's rectangle; the 1-point floor avoids dividing by
    // zero for an empty image.
    picture->setScaleX(side.width / std::max(size.width, 1.0f));
    picture->setScaleY(side.height / std::max(size.height, 1.0f));
    picture->setPosition(middle(m_imgIcon));
    m_imgIcon->addChild(picture);
    m_iconPicture = picture;
    m_shadow->setVisible(true);
    if (m_busyOverlay->getParent()) {
        m_busyOverlay->removeFromParentAndCleanup(false);
    }
}

bool TMMCellItem::isIconBusy() const { return m_busyOverlay && m_busyOverlay->getParent(); }

void TMMCellItem::loadStars()
{
    if (!m_viewStars) {
        return;
    }
    m_viewStars->removeAllChildrenWithCleanup(true);
    if (!m_adObject) {
        return;
    }
    // Example: rate 3.5 gives three full stars and one half star, then stops; a rate of 7 still
    // gives only five stars.
    double rate = m_adObject->rate;
    const float step = m_viewStars->getContentSize().width / kStars;
    const float y = m_viewStars->getContentSize().height / 2;
    for (int i = 0; i < kStars; ++i) {
        const char* file = nullptr;
        if (rate >= 1) {
            file = m_isPad ? "tmm_star_ipad.png" : "tmm_star.png";
        } else if (rate > 0) {
            file = m_isPad ? "tmm_star_half_ipad.png" : "tmm_star_half.png";
        } else {
            break;
        }
        if (CCSprite* star = CCSprite::spriteWithFile(file)) {
            star->setPosition(CCPoint(step * (static_cast<float>(i) + 0.5f), y));
            m_viewStars->addChild(star);
        }
        rate -= 1;
    }
}

bool TMMCellItem::buttonContains(const CCPoint& world) const
{
    // False when no ad is attached, so a bare tile never starts a download.
    return m_btnDownload && m_adObject && worldRect(m_btnDownload).containsPoint(world);
}

void TMMCellItem::buttonDown()
{
    if (m_buttonPress) {
        m_buttonPress->setOpacity(kPressedAlpha);
    }
}

void TMMCellItem::buttonUpOutside()
{
    if (m_buttonPress) {
        m_buttonPress->setOpacity(0);
    }
}

void TMMCellItem::buttonUpIn()
{
    // The press shade is cleared before the download, since the panel may close during it.
    buttonUpOutside();
    download();
}

void TMMCellItem::download()
{
    if (!m_adObject) {
        return;
    }
    // Counted first: the link carries the count.
    m_adObject->addADClickedCount();
    // The reward is handed out only for ads that show one and when a publisher is attached.
    if (m_adObject->showRewardInfo && m_publisher) {
        TMMRewardManager::sharedManager().dealWithReward(
            m_publisher->appid, m_adObject->app_id, m_adObject->rewardCount);
    }
    // The panel may go with this tile: keep the ad for the link.
    std::shared_ptr<TMMAdObject> ad = m_adObject;
    if (TMMoreGameController* controller = TMMoreGameController::sharedController()) {
        controller->closeMoreGameView();
    }
    // Uses the local copy, since closing the panel may already have destroyed this tile.
    TMAdAddress::openInBrowser(ad->redirectURL());
}
