#include "game/ui/ShopLayerBase.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/ShopUserInterface.h"
#include "game/ui/StageSelectLayerBase.h"

using namespace engine2d;

namespace {

ShopLayerBase* g_openedShop = nullptr;

constexpr const char* kShopSaveProduct = "storage.tier1";
constexpr const char* kShopSaveBoughtKey = "k_isBuyedSupperWeaponSave";

// The game scene the running play shows, if any.
PlaySession* shopGameScene()
{
    PlaySession* session = ShellPort::shared().shownPlaySession();
    return session && session->getSceneKind() == PlaySession::kGameScene ? session : nullptr;
}

std::string shopProductSuffix(const std::string& productId)
{
    const std::string prefix = StoreStep::kProductPrefix;
    return productId.compare(0, prefix.size(), prefix) == 0 ? productId.substr(prefix.size()) : std::string();
}

} // namespace

ShopLayerBase::~ShopLayerBase()
{
    if (m_itemList) {
        m_itemList->release();
    }
    if (g_openedShop == this) {
        g_openedShop = nullptr;
    }
}

ShopLayerBase* ShopLayerBase::openedShop() { return g_openedShop; }

bool ShopLayerBase::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    setKeypadEnabled(true);
    return true;
}

int ShopLayerBase::jackpotValueFromSettings()
{
    int experience = getIntegerSetting("JackPotExperienceCount", 0);
    if (experience < 0 || experience > kMaxJackpotExperience) {
        engine2d::report("shop: jackpot experience %d is out of range; it is held to 0..%d", experience,
            kMaxJackpotExperience);
        experience = experience < 0 ? 0 : kMaxJackpotExperience;
    }
    return (experience + 100) / 100;
}

void ShopLayerBase::openShop()
{
    if (PlaySession* scene = shopGameScene()) {
        if (CCLayer* lower = scene->getLowerHudLayer()) {
            lower->setVisible(false);
        }
        scene->pauseForOverlay(VisibleRect::center());
    }
    setKeypadEnabled(true);
    g_openedShop = this;
    m_opened = true;
    buildContent();
    if (CCNode* content = getChildByTag(kContentTag)) {
        content->setScale(1.0f);
    }
}

void ShopLayerBase::buildContent()
{
    CCLayer* content = CCLayer::create();
    addChild(content, 100, kContentTag);
    if (m_itemList) {
        m_itemList->release();
    }
    m_itemList = new ShopUserInterface();
    m_itemList->setTab(m_currentTab);
    m_itemList->setShop(this);
    m_itemList->init();
    m_itemList->setBusy(false);
    content->addChild(m_itemList, 422);
    m_jackpotValue = jackpotValueFromSettings();
    m_itemList->setJackpotValue(m_jackpotValue);
    ++m_contentBuilds;
}

void ShopLayerBase::showTab(int tab)
{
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
        if (ShopLayerBase* shop = openedShop()) {
            shop->closeShop();
        }
        break;
    case 2:
        showCoinTab();
        break;
    case 3:
        showWeaponTab();
        break;
    default:
        break;
    }
}

bool ShopLayerBase::isBusy() const { return m_itemList && m_itemList->isBusy(); }

void ShopLayerBase::setBusy(bool busy)
{
    if (m_itemList) {
        m_itemList->setBusy(busy);
    }
}

ShopLayerBase* ShopLayerBase::openOver(PlaySession* play)
{
    QNScene* scene = play ? play->sessionScene() : nullptr;
    if (!scene || !scene->getCCScene()) {
        return nullptr;
    }
    auto* shop = new ShopLayerBase();
    if (!shop->init()) {
        shop->release();
        return nullptr;
    }
    scene->getCCScene()->addChild(shop, kShopZ);
    shop->release();
    shop->setCurrentTab(0);
    setBoolSetting("bInShop", true);
    shop->openShop();
    return shop;
}

void ShopLayerBase::closeShop()
{
    if (isBusy()) {
        return;
    }
    if (m_opened) {
        if (PlaySession* scene = shopGameScene()) {
            if (CCLayer* lower = scene->getLowerHudLayer()) {
                lower->setVisible(true);
            }
            scene->resumeGame();
        }
    }
    m_opened = false;
    retain();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    if (g_openedShop == this) {
        g_openedShop = nullptr;
    }
    GameSetting::sharedGameSetting()->setShopBusy(false);
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        const std::map<std::string, std::string> parameters = playerBandParameters(*player);
        AnalyticsPort::shared().logEvent("refusePayStore", parameters);
        if (player->money().intValue() < 20) {
            AnalyticsPort::shared().logEvent("refusePayNoFund", parameters);
        }
    }
    setBoolSetting("bInShop", false);
    release();
}

void ShopLayerBase::didLoginFail() { GameSetting::sharedGameSetting()->setShopBusy(false); }

void ShopLayerBase::didLoginSuccess() { StoreStep::sharedStoreStep()->afterLogin(); }

// Listing or pricing products buys nothing: only a product the player
// handed over is bought.
void ShopLayerBase::didReceiveProducts(CCArray*) { setBoolSetting("isPaying", true); }

void ShopLayerBase::didReceiveProductPrices(const std::string& xml)
{
    setBoolSetting("isPaying", true);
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
    const bool wellFormed = parser->wellFormed != 0;
    xmlFreeParserCtxt(parser);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root || !wellFormed || doc->intSubset || doc->extSubset) {
        engine2d::report("shop: the price list is not a plain, well-formed document; it is ignored");
        xmlFreeDoc(doc);
        return;
    }
    for (xmlNodePtr child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        const std::string id = reinterpret_cast<const char*>(child->name);
        float price = 0;
        if (xmlChar* text = xmlGetProp(child, reinterpret_cast<const xmlChar*>("price"))) {
            price = std::strtof(reinterpret_cast<const char*>(text), nullptr);
            xmlFree(text);
        }
        if (!std::isfinite(price) || price < 0) {
            price = 0;
        }
        m_productPrices.emplace(id, price);
    }
    xmlFreeDoc(doc);
}

std::map<std::string, std::string> ShopLayerBase::purchaseParameters(const PlayerActorBase& player)
{
    std::map<std::string, std::string> parameters = playerBandParameters(player);
    parameters["useCoins"] = std::to_string(getIntegerSetting("CurClickCoinsTpye", 0));
    parameters["useTime"]
        = std::to_string(static_cast<long long>(std::time(nullptr)) - getIntegerSetting("CurClickBuyTime", 0));
    return parameters;
}

void ShopLayerBase::didTransactionFail(const std::string&)
{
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
    if (!stages || static_cast<unsigned int>(index) >= stages->count()) {
        engine2d::report("shop: '%s' names a stage the player does not have; nothing is unlocked", productId.c_str());
        return;
    }
    PlayerActorBase::replaceArrayNumber(stages, index, 1);
    player->writePlayerRecord();
    AnalyticsPort::shared().logEvent(index == 1 ? "购买夏威夷关卡" : "购买加勒比海关卡", {});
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
    setBoolSetting("isPaying", false);
    const std::string suffix = shopProductSuffix(productId);
    if (suffix == "hawaiinew" || suffix == "caribbean") {
        creditStage(productId, suffix == "hawaiinew" ? 1 : 2);
        return;
    }
    int coins = StoreStep::coinsForProduct(productId);
    if (coins < 0) {
        engine2d::report("shop: '%s' is no product of this game; it credits nothing", productId.c_str());
        coins = 0;
    }
    if (suffix == kShopSaveProduct) {
        setBoolSetting(kShopSaveBoughtKey, true);
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (player) {
        setIntegerSetting("PurchasedCoins", getIntegerSetting("PurchasedCoins", 0) + coins);
        player->changeCoins(PlayerActorBase::CoinSource::Purchase, coins);
        // Bought coins are kept at once, also before the first game's teaching.
        player->writePlayerRecord();
    }
    GameSetting::sharedGameSetting()->setShopBusy(false);
    if (shopGameScene()) {
        if (ShopLayerBase* shop = openedShop()) {
            shop->setBusy(false);
            shop->closeShop();
        }
    }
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
    std::snprintf(goods, sizeof goods, "%d,%lld,%d,%d,%d", getIntegerSetting("GoodPriceUSA", 0),
        static_cast<long long>(std::time(nullptr)), player->money().intValue(), scene ? scene->getStage() : 0,
        player->getLevel());
    AnalyticsPort::shared().logEvent("USERLOG_BUY_GOOD_SUCCESS", { { "GoodName", goods } });
}

void ShopLayerBase::didTransactionRestore(const std::string&) { }

void ShopLayerBase::didTransactionSettle(const std::string& productId) { didTransactionComplete(productId); }

void ShopLayerBase::didTransactionDrop(const std::string&) { }
