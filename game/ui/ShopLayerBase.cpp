/*
 * Runs an in-game shop panel read from a layout. openOver adds the panel over the play scene's
 * main layer. openShop pauses the game and builds a content layer with the item list, a jackpot
 * and the player's coin and gem counts. closeShop gives the scene back and removes the panel. The
 * open shop is kept in a file-level pointer, so store callbacks can act on it. Those callbacks
 * keep the isPaying and shop-busy flags, read price lists into m_productPrices, and credit
 * completed purchases as coins, a stage unlock or a bought flag.
 */
#include "game/ui/ShopLayerBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/player/CountLimits.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/JackPot.h"
#include "game/ui/ShopUserInterface.h"
#include "game/ui/StageSelectLayerBase.h"

using namespace engine2d;

namespace {

// Set by openShop and cleared by closeShop or the destructor; store callbacks and the close button
// reach the shown panel through it.
ShopLayerBase* g_openedShop = nullptr;

constexpr const char* kShopSaveProduct = "storage.tier1";
constexpr const char* kShopSaveBoughtKey = "k_isBuyedSupperWeaponSave";

// The game scene the running play shows, if any.
PlaySession* shopGameScene()
{
    // Null unless a play session is shown and it is the game scene, so menus and other scenes are
    // left alone.
    PlaySession* session = ShellPort::shared().shownPlaySession();
    return session && session->getSceneKind() == PlaySession::kGameScene ? session : nullptr;
}

std::string shopProductSuffix(const std::string& productId)
{
    const std::string prefix = StoreStep::kProductPrefix;
    // Ids without the prefix give an empty suffix, so they never match a stage or the save
    // product.
    return productId.compare(0, prefix.size(), prefix) == 0 ? productId.substr(prefix.size()) : std::string();
}

} // namespace

ShopLayerBase::~ShopLayerBase()
{
    // m_itemList and m_jackpot each hold one reference of their own, taken in buildContent.
    if (m_itemList) {
        m_itemList->release();
    }
    if (m_jackpot) {
        m_jackpot->release();
    }
    if (g_openedShop == this) {
        g_openedShop = nullptr;
    }
    // The shop's three sheets go with it, and any textures they leave unused are dropped too.
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    const std::string text = PlaySessionServices::shared().resolveResourceName("UI_ShopText.plist");
    for (const std::string& sheet : { text, std::string("UI_GameShopLayer.plist"), std::string("UI_GamePauseLayer.plist") }) {
        frames->removeSpriteFramesFromFile(sheet.c_str());
    }
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

CCObject* ShopLayerBase::create() { return new ShopLayerBase(); }

void ShopLayerBase::registerClasses()
{
    CClassFactory::getInstance()->registerClass("ShopLayer", &ShopLayerBase::create);
    CClassFactory::getInstance()->registerClass("ShopLayerBase", &ShopLayerBase::create);
}

ShopLayerBase* ShopLayerBase::createFromLayout()
{
    // Registering first lets the reader build the layout's root as a shop.
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(kLayoutFile);
    auto* shop = dynamic_cast<ShopLayerBase*>(root);
    // A layout that gives no root returns null without a report; a root of another class is
    // reported and also gives null.
    if (root && !shop) {
        report("%s: its root is not a shop; the shop does not open", kLayoutFile);
    }
    return shop;
}

ShopLayerBase* ShopLayerBase::openedShop() { return g_openedShop; }

template <int Which> void ShopLayerBase::storeMember(CObject* owner, CCNode* node)
{
    // An owner that is not a shop is ignored, so a setter only ever fills a shop's own slot.
    if (auto* shop = dynamic_cast<ShopLayerBase*>(owner)) {
        shop->m_members[Which] = node;
    }
}

void ShopLayerBase::registerMemberSetters()
{
    // Expands to one entry per member: for each index, "set" plus that member's name maps to
    // storeMember of the same index, so the layout's setters fill m_members in the order of
    // kMemberNames.
    [this]<int... Which>(std::integer_sequence<int, Which...>)
    {
        ((m_memberSetters[std::string("set") + kMemberNames[Which]] = &ShopLayerBase::storeMember<Which>), ...);
    }
    (std::make_integer_sequence<int, kMemberCount>());
}

void ShopLayerBase::onNodeLoaded()
{
    // Missing members are only reported; each later use checks its slot for null.
    for (Member which : { kJinBiSprite, kWuQiSprite, kSpriteL, kSpriteR, kShopLabel, kShopMaxLabel, kBackButton }) {
        if (!m_members[which]) {
            report("%s: the shop has no %s; it goes without it", kLayoutFile, kMemberNames[which]);
        }
    }
    init();
    // No banner over the shop's list.
    AdsPort::shared().removeAds();
}

bool ShopLayerBase::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    return true;
}

void ShopLayerBase::keyBackClicked() { closeShop(); }

// Rounds the counter down to hundreds and adds one: 0 gives 1, 250 gives 3 and 999 gives 10.
int ShopLayerBase::jackpotValueFromSettings()
{
    // The settings hold the stored counter to 0..SettingRanges::kJackpotExperienceMax
    // as they read it, so the value always fits the counter's places.
    return (getIntegerSetting("JackPotExperienceCount", 0) + 100) / 100;
}

void ShopLayerBase::openShop()
{
    // The lower HUD is hidden and the scene paused at the screen's centre; without a game scene
    // the shop opens and leaves the game untouched.
    PlaySession* scene = shopGameScene();
    if (scene) {
        if (CCLayer* lower = scene->getLowerHudLayer()) {
            lower->setVisible(false);
        }
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("ui_shop.plist");
    if (scene) {
        scene->hideControlsForShop();
        scene->pauseForOverlay(VisibleRect::center());
    }
    // The per-frame update keeps the coin and gem labels in step with the player while the shop is
    // up.
    scheduleUpdateWithPriority(0);
    // From here on, store callbacks and the close button treat this shop as the open one.
    g_openedShop = this;
    m_opened = true;
    buildContent();
    if (CCNode* content = getChildByTag(kContentTag)) {
        content->setScale(1.0f);
    }
}

CCLabelAtlas* ShopLayerBase::addPageLabel(CCNode* content, Member place)
{
    const bool pad = isPad();
    // An atlas label whose glyphs start at '0', 15 by 21 on a phone and 35 by 34 on a tablet; a
    // missing atlas leaves the caller's slot null.
    CCLabelAtlas* label = CCLabelAtlas::labelWithString("1", "ui_shop_num_03.png", pad ? 35 : 15, pad ? 34 : 21, '0');
    if (!label) {
        report("shop: the page digits ui_shop_num_03.png are missing; the page goes unnumbered");
        return nullptr;
    }
    // Placed on the layout's marker for that slot when there is one; otherwise it keeps its
    // default position.
    if (CCNode* spot = m_members[place]) {
        label->setPosition(spot->getPosition());
    }
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Every tab fits on one page, so the page numbers stay out of sight.
    label->setVisible(false);
    content->addChild(label);
    return label;
}

void ShopLayerBase::showTabHighlight(int tab)
{
    // Tab 0 lights the coin tab's sprite and tab 1 the weapon tab's; any other value hides both.
    if (m_members[kJinBiSprite]) {
        m_members[kJinBiSprite]->setVisible(tab == 0);
    }
    if (m_members[kWuQiSprite]) {
        m_members[kWuQiSprite]->setVisible(tab == 1);
    }
}

void ShopLayerBase::buildContent()
{
    // Each build adds a new content layer under kContentTag; showTab removes the old one before
    // calling this.
    CCLayer* content = CCLayer::create();
    addChild(content, kContentZ, kContentTag);
    m_pageLabel = addPageLabel(content, kShopLabel);
    for (Member arrow : { kSpriteL, kSpriteR }) {
        if (m_members[arrow]) {
            m_members[arrow]->setVisible(false);
        }
    }
    m_pageCountLabel = addPageLabel(content, kShopMaxLabel);
    // A list from an earlier build gives up the shop's reference before the new list takes the
    // slot.
    if (m_itemList) {
        m_itemList->release();
    }
    // The list gets the current tab and a pointer back to the shop, and starts not busy, so the
    // shop can close.
    m_itemList = new ShopUserInterface();
    m_itemList->setTab(m_currentTab);
    m_itemList->setShop(this);
    m_itemList->init();
    m_itemList->setBusy(false);
    content->addChild(m_itemList, kItemListZ);
    // The same jackpot value goes to the list and to the jackpot display.
    m_jackpotValue = jackpotValueFromSettings();
    m_itemList->setJackpotValue(m_jackpotValue);
    // The new jackpot starts with one reference. The shop takes its own only when init succeeds,
    // and the release below drops the first one. A jackpot that fails init is freed and the
    // earlier one stays.
    auto* jackpot = new JackPot();
    if (jackpot->init(m_jackpotValue)) {
        if (m_jackpot) {
            m_jackpot->release();
        }
        m_jackpot = jackpot;
        m_jackpot->retain();
        content->addChild(jackpot, kJackpotZ);
    }
    jackpot->release();
    addHoldings(content);
    ++m_contentBuilds;
}

void ShopLayerBase::addHoldings(CCNode* content)
{
    const bool pad = isPad();
    const CCPoint centre = VisibleRect::center();
    // Inside the board's lower edge: the tablet's board is the phone's
    // doubled, and so are these offsets.
    const float layoutScale = pad ? 2.0f : 1.0f;
    // On a phone the row sits 128 points below the centre, with coins 60 points left of it and
    // gems 60 right; a tablet doubles these to 256 and 120.
    const float y = centre.y - 128 * layoutScale;
    const char* const icons[] = { "jinbi_jiesuo.png", "baoshi_jiesuo.png" };
    for (size_t which = 0; which < m_holdingLabels.size(); ++which) {
        // Cleared first so that a missing picture leaves a null slot, which update skips.
        m_holdingLabels[which] = nullptr;
        CCLabelAtlas* label
            = CCLabelAtlas::labelWithString("0", "ui_shop_num_01.png", pad ? 20 : 11, pad ? 23 : 15, '.');
        CCSprite* icon = CCSprite::spriteWithFile(icons[which]);
        if (!label || !icon) {
            report("shop: the pictures of the player's %s are missing; they are not shown", which == 0 ? "coins" : "gems");
            continue;
        }
        const float x = centre.x + (which == 0 ? -1 : 1) * 60 * layoutScale;
        // Scaled so the icon is 18 points tall on a phone and 40 on a tablet whatever its file's
        // size, with its right edge 4 points left of its label.
        icon->setScale((pad ? 40.0f : 18.0f) / icon->getContentSize().height);
        icon->setAnchorPoint(CCPoint(1, 0.5f));
        icon->setPosition(CCPoint(x - 4, y));
        label->setAnchorPoint(CCPoint(0, 0.5f));
        label->setPosition(CCPoint(x, y));
        content->addChild(icon);
        content->addChild(label);
        m_holdingLabels[which] = label;
    }
    // Fills the labels at once instead of waiting for the first scheduled frame.
    update(0);
}

void ShopLayerBase::update(float)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (!player) {
        return;
    }
    const int held[] = { player->money().intValue(), player->gems().intValue() };
    for (size_t which = 0; which < m_holdingLabels.size(); ++which) {
        // Negative holdings show as 0, and a label is reset only when its text changes.
        const std::string text = std::to_string(std::max(held[which], 0));
        if (m_holdingLabels[which] && text != m_holdingLabels[which]->getString()) {
            m_holdingLabels[which]->setString(text.c_str());
        }
    }
}

void ShopLayerBase::showTab(int tab)
{
    // Choosing the tab already shown keeps the current content and does not rebuild it.
    if (tab == m_currentTab) {
        return;
    }
    removeChildByTag(kContentTag, true);
    m_currentTab = tab;
    buildContent();
}

void ShopLayerBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    if (!item) {
        return;
    }
    switch (item->getTag()) {
    case 1:
        // Closing may let go of this shop's last owner.
        retain();
        // The shop that closes is the one the global names as open, not necessarily this one.
        if (ShopLayerBase* shop = openedShop()) {
            shop->closeShop();
        }
        // selected() reads m_members, which is why this shop is retained across the close.
        if (auto* back = dynamic_cast<CCMenuItem*>(m_members[kBackButton])) {
            back->selected();
        }
        release();
        break;
    case 2:
        // Tag 2 lights the coin tab before switching to it and tag 3 the weapon tab; other tags do
        // nothing.
        showTabHighlight(0);
        showCoinTab();
        break;
    case 3:
        showTabHighlight(1);
        showWeaponTab();
        break;
    default:
        break;
    }
}

void ShopLayerBase::showJackpotBubble(int amount)
{
    PlaySession* scene = shopGameScene();
    // The bubble goes on the game scene's main layer, so without a shown game scene no payout is
    // shown.
    CCLayer* mainLayer = scene && scene->sessionScene() ? scene->sessionScene()->getMainLayer() : nullptr;
    if (!mainLayer) {
        return;
    }
    CCSprite* bubble = CCSprite::spriteWithFile("qipaopaopao.png");
    if (!bubble) {
        report("shop: the jackpot bubble qipaopaopao.png is missing; the payout of %d is not shown", amount);
        return;
    }
    const bool pad = isPad();
    bubble->setAnchorPoint(CCPointZero);
    const CCPoint corner = VisibleRect::leftBottom();
    // Anchored at its lower-left corner, 50,40 in from the screen's lower-left on a phone and
    // 100,50 on a tablet.
    bubble->setPosition(CCPoint(corner.x + (pad ? 100 : 50), corner.y + (pad ? 50 : 40)));
    // Starts at zero scale; the actions below grow it.
    bubble->setScale(0);
    const CCSize size = bubble->getContentSize();
    const std::string digits = std::to_string(amount);
    if (CCLabelAtlas* label = CCLabelAtlas::labelWithString(digits.c_str(), "ui_number_time.png", pad ? 25 : 14, pad ? 27 : 15, '0')) {
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // The amount sits at three-sevenths of the bubble's height and the title above it at
        // two-thirds.
        label->setPosition(CCPoint(size.width / 2, size.height * 3 / 7));
        bubble->addChild(label);
    }
    const std::string titleFile = PlaySessionServices::shared().resolveResourceName("ui_shop_pooling.png");
    if (CCSprite* title = CCSprite::spriteWithFile(titleFile.c_str())) {
        title->setAnchorPoint(CCPoint(0.5f, 0.5f));
        title->setPosition(CCPoint(size.width / 2, size.height * 2 / 3));
        bubble->addChild(title);
    }
    // It grows to 1.1 in 0.4 s, eased, then settles to 1.0 in 0.2 s while fading in over 0.6 s. It
    // holds for 1 s, then shrinks over 0.3 s while fading out over 1 s. It is removed about 2.6 s
    // after it starts.
    CCFiniteTimeAction* grow = CCSequence::createWithTwoActions(
        CCEaseExponentialOut::create(CCScaleTo::create(0.4f, 1.1f)), CCScaleTo::create(0.2f, 1.0f));
    bubble->runAction(CCSequence::create(CCSpawn::createWithTwoActions(CCFadeIn::create(0.6f), grow),
        CCDelayTime::create(1.0f),
        CCSpawn::createWithTwoActions(CCScaleTo::create(0.3f, 0), CCFadeOut::create(1.0f)),
        // Gone from the scene once it has faded, so that payouts leave nothing behind.
        CCCallFuncN::create(this, callfuncN_selector(ShopLayerBase::removeBubble)), nullptr));
    mainLayer->addChild(bubble, kJackpotBubbleZ);
}

void ShopLayerBase::removeBubble(CCNode* bubble)
{
    if (bubble) {
        bubble->removeFromParentAndCleanup(true);
    }
}

// False when there is no item list, so a shop without content never blocks closing.
bool ShopLayerBase::isBusy() const { return m_itemList && m_itemList->isBusy(); }

void ShopLayerBase::setBusy(bool busy)
{
    if (m_itemList) {
        m_itemList->setBusy(busy);
    }
}

ShopLayerBase* ShopLayerBase::openOver(PlaySession* play, int tab)
{
    // Needs the play's scene and its main layer; without either nothing is created and null is
    // returned.
    QNScene* scene = play ? play->sessionScene() : nullptr;
    CCLayer* mainLayer = scene ? scene->getMainLayer() : nullptr;
    if (!mainLayer) {
        return nullptr;
    }
    ShopLayerBase* shop = createFromLayout();
    if (!shop) {
        return nullptr;
    }
    mainLayer->addChild(shop, kShopZ);
    // The tab is set before openShop because buildContent reads it.
    shop->setCurrentTab(tab);
    // bInShop stays set until closeShop clears it.
    setBoolSetting("bInShop", true);
    shop->openShop();
    return shop;
}

void ShopLayerBase::closeShop()
{
    // The ad request is made even when a busy shop refuses to close.
    AdsPort::shared().requestFixedAdWithDelay(1.0f);
    // A busy shop stays open, so a purchase under way keeps its panel.
    if (isBusy()) {
        return;
    }
    // Only a shop that was opened gives the game scene back its HUD, controls and running state.
    if (m_opened) {
        if (PlaySession* scene = shopGameScene()) {
            if (CCLayer* lower = scene->getLowerHudLayer()) {
                lower->setVisible(true);
            }
            scene->showGameControls();
            scene->resumeGame();
        }
    }
    m_opened = false;
    // The parent may hold the last reference; this retain keeps the object alive past its removal
    // until the release at the end.
    retain();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    if (g_openedShop == this) {
        g_openedShop = nullptr;
    }
    GameSetting::sharedGameSetting()->setShopBusy(false);
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        // Each close that gets past the busy check logs refusePayStore, and also refusePayNoFund
        // when the player holds fewer than 20 coins.
        const std::map<std::string, std::string> parameters = playerBandParameters(*player);
        AnalyticsPort::shared().logEvent("refusePayStore", parameters);
        if (player->money().intValue() < 20) {
            AnalyticsPort::shared().logEvent("refusePayNoFund", parameters);
        }
    }
    setBoolSetting("bInShop", false);
    release();
}

// A failed login only frees the shop-busy flag; a successful one lets the store step go on.
void ShopLayerBase::didLoginFail() { GameSetting::sharedGameSetting()->setShopBusy(false); }

void ShopLayerBase::didLoginSuccess() { StoreStep::sharedStoreStep()->afterLogin(); }

// Listing or pricing products buys nothing: only a product the player
// handed over is bought.
void ShopLayerBase::didReceiveProducts(CCArray*) { setBoolSetting("isPaying", true); }

void ShopLayerBase::didReceiveProductPrices(const std::string& xml)
{
    // isPaying is set before any check, so a refused list still leaves it set.
    setBoolSetting("isPaying", true);
    // Lists larger than kMaxPriceListBytes are dropped before any parsing.
    if (xml.size() > kMaxPriceListBytes) {
        engine2d::report("shop: a price list of %zu bytes is too large; it is ignored", xml.size());
        return;
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) {
        engine2d::report("shop: the price list cannot be read; it is ignored");
        return;
    }
    // Recovering keeps a list with a harmless slip; entities and network
    // access stay off, and a document that declares anything is refused.
    xmlDocPtr doc = xmlCtxtReadMemory(parser, xml.data(), static_cast<int>(xml.size()), nullptr, "utf-8",
        XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Read before the context is freed, since the flag lives in it.
    const bool wellFormed = parser->wellFormed != 0;
    xmlFreeParserCtxt(parser);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    // An internal or external subset means the document declares something, so only documents
    // without a DTD get through.
    if (!root || !wellFormed || doc->intSubset || doc->extSubset) {
        engine2d::report("shop: the price list is not a plain, well-formed document; it is ignored");
        xmlFreeDoc(doc);
        return;
    }
    // Each element child of the root is a product: its tag name is the id and its price attribute
    // the price, so <x price="1.99"/> gives x at 1.99.
    for (xmlNodePtr child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        const std::string id = reinterpret_cast<const char*>(child->name);
        float price = 0;
        if (xmlChar* text = xmlGetProp(child, reinterpret_cast<const xmlChar*>("price"))) {
            // Text that does not start with a number reads as 0.
            price = std::strtof(reinterpret_cast<const char*>(text), nullptr);
            xmlFree(text);
        }
        // Infinite, NaN or negative prices become 0.
        if (!std::isfinite(price) || price < 0) {
            price = 0;
        }
        // emplace leaves an existing id untouched, so the first price seen for a product stays,
        // across later lists too.
        m_productPrices.emplace(id, price);
    }
    xmlFreeDoc(doc);
}

std::map<std::string, std::string> ShopLayerBase::purchaseParameters(const PlayerActorBase& player)
{
    std::map<std::string, std::string> parameters = playerBandParameters(player);
    // useTime is the number of seconds since the stored CurClickBuyTime.
    parameters["useCoins"] = std::to_string(getIntegerSetting("CurClickCoinsTpye", 0));
    parameters["useTime"]
        = std::to_string(static_cast<long long>(std::time(nullptr)) - getIntegerSetting("CurClickBuyTime", 0));
    return parameters;
}

void ShopLayerBase::didTransactionFail(const std::string&)
{
    ShellPort::shared().removeProgressIndicator();
    setBoolSetting("isPaying", false);
    GameSetting::sharedGameSetting()->setShopBusy(false);
    // The open shop takes taps and may close again.
    if (ShopLayerBase* shop = openedShop()) {
        shop->setBusy(false);
    }
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        AnalyticsPort::shared().logEvent("BuyFailed Screen", purchaseParameters(*player));
    }
}

void ShopLayerBase::creditStage(const std::string& productId, int index)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    CCArray* stages = player ? player->getStageArray() : nullptr;
    // The unsigned cast turns a negative index into a huge one, so one check rejects both ends.
    if (!stages || static_cast<unsigned int>(index) >= stages->count()) {
        engine2d::report("shop: '%s' names a stage the player does not have; nothing is unlocked", productId.c_str());
        return;
    }
    // Writes 1 into the stage's slot and saves the record at once.
    PlayerActorBase::replaceArrayNumber(stages, index, 1);
    player->writePlayerRecord();
    AnalyticsPort::shared().logEvent(index == 1 ? "购买夏威夷关卡" : "购买加勒比海关卡", {});
    // With a stage map up, the map reacts to the unlock and no alert is shown.
    if (StageSelectLayerBase* map = StageSelectLayerBase::sharedStageSelectLayer()) {
        map->onStageUnlocked();
        return;
    }
    ShellPort& shell = ShellPort::shared();
    shell.showAlert(shell.getLocalizedString("Unlock this Stage"), shell.getLocalizedString("The State have been unlocked"),
        shell.getLocalizedString("OK"));
}

void ShopLayerBase::didTransactionComplete(const std::string& productId)
{
    // The store's word credits a purchase once: only the product handed
    // over, and only on its first report.
    if (!StoreStep::sharedStoreStep()->settleHandedProduct(productId)) {
        engine2d::report("shop: a completed purchase of '%s' that is not running credits nothing", productId.c_str());
        return;
    }
    ShellPort::shared().removeProgressIndicator();
    setBoolSetting("isPaying", false);
    // The two stage products unlock stage 1 or 2 and credit no coins.
    const std::string suffix = shopProductSuffix(productId);
    if (suffix == "hawaiinew" || suffix == "caribbean") {
        creditStage(productId, suffix == "hawaiinew" ? 1 : 2);
        return;
    }
    int coins = StoreStep::coinsForProduct(productId);
    // An unknown id credits 0 coins but still goes through the rest: the flags, the close and the
    // logging.
    if (coins < 0) {
        engine2d::report("shop: '%s' is no product of this game; it credits nothing", productId.c_str());
        coins = 0;
    }
    if (suffix == kShopSaveProduct) {
        setBoolSetting(kShopSaveBoughtKey, true);
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (player) {
        // The bought-coins total grows by the same amount the player receives.
        setIntegerSetting("PurchasedCoins", CountLimits::added(getIntegerSetting("PurchasedCoins", 0), coins));
        player->changeCoins(PlayerActorBase::CoinSource::Purchase, coins);
        // Bought coins are kept at once, also before the first game's teaching.
        player->writePlayerRecord();
    }
    GameSetting::sharedGameSetting()->setShopBusy(false);
    // The full-screen tip and the closing of the open shop happen only in a game scene; the save
    // product shows no tip.
    if (PlaySession* scene = shopGameScene()) {
        if (suffix != kShopSaveProduct) {
            scene->showFullScreenTip();
        }
        if (ShopLayerBase* shop = openedShop()) {
            // Busy is cleared first, since closeShop refuses a busy shop.
            shop->setBusy(false);
            shop->closeShop();
        }
    }
    // Without a player no purchase is logged.
    if (!player) {
        return;
    }
    if (suffix == kShopSaveProduct) {
        AnalyticsPort::shared().logEvent("BuySuccess SaveSupperWeapon", {});
    } else {
        AnalyticsPort::shared().logEvent("BuySuccess Screen", purchaseParameters(*player));
    }
    PlaySession* scene = shopGameScene();
    char goods[96];
    // The record is the stored price, the current time, the coins held, the stage (0 outside a
    // game scene) and the level, separated by commas.
    std::snprintf(goods, sizeof goods, "%d,%lld,%d,%d,%d", getIntegerSetting("GoodPriceUSA", 0),
        static_cast<long long>(std::time(nullptr)), player->money().intValue(), scene ? scene->getStage() : 0,
        player->getLevel());
    AnalyticsPort::shared().logAnalyticsEvent("USERLOG_BUY_GOOD_SUCCESS", { { "GoodName", goods } });
}

// Restores change nothing here.
void ShopLayerBase::didTransactionRestore(const std::string&) { }

// Settles take the same path, so the settle gate in didTransactionComplete still credits a product
// once.
void ShopLayerBase::didTransactionSettle(const std::string& productId) { didTransactionComplete(productId); }

// A dropped transaction only removes the progress indicator; isPaying and the busy flags are left
// as they are.
void ShopLayerBase::didTransactionDrop(const std::string&) { ShellPort::shared().removeProgressIndicator(); }
