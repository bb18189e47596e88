#include "game/ui/GoldCoin.h"

#include <cstdio>

#include "engine2d/platform/CCApplication.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"

using namespace engine2d;

GoldCoin::GoldCoin(const ShopItem& item, ShopUserInterface* list)
    : m_item(item)
    , m_list(list)
{
}

std::string GoldCoin::priceText(int language) const
{
    char text[32];
    if (isGemPriced()) {
        std::snprintf(text, sizeof text, "%d", language == kLanguageJapanese ? m_item.jpy : m_item.cny);
    } else if (language == kLanguageJapanese) {
        std::snprintf(text, sizeof text, "%d", m_item.jpy);
    } else if (language == kLanguageChineseSimplified) {
        std::snprintf(text, sizeof text, "%d", m_item.cny);
    } else {
        std::snprintf(text, sizeof text, "%g", m_item.usdCents / 100.0);
    }
    return text;
}

std::string GoldCoin::priceIcon(int language) const
{
    if (isGemPriced()) {
        return "baoshi_jiesuo.png";
    }
    if (language == kLanguageJapanese) {
        return "button_other_024.png";
    }
    return language == kLanguageChineseSimplified ? "button_other_022.png" : "button_other_023.png";
}

void GoldCoin::onItemTapped(CCObject*)
{
    if (!m_list || !m_list->getTouchSeen() || m_list->isBusy()) {
        return;
    }
    if (m_item.kind == "Bullet") {
        onWeaponItem();
    } else {
        buy();
    }
}

void GoldCoin::onWeaponItem()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (m_item.index != 0) {
        if (player && player->gems().intValue() >= m_item.cny) {
            buyWithGems();
        } else {
            m_pendingPrompt = "EnterShop1";
        }
    } else if (getBoolSetting("k_isBuyedSupperWeaponSave", false)) {
        m_pendingPrompt = "SuperBullet";
    } else {
        m_pendingPrompt = "BuySuperBulletPrompt";
    }
}

void GoldCoin::buyWithGems()
{
    dismissPrompt();
    if (m_item.index == 0) {
        buy();
        return;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (!player || player->useGems(m_item.cny) != 1) {
        m_pendingPrompt = "EnterShop1";
        return;
    }
    setIntegerSetting("bulletItem0", 1);
    player->addStrengthen(m_item.amount);
    m_pendingPrompt = "BUY_SUCCESS";
}

void GoldCoin::buy()
{
    if (m_item.productId.empty()) {
        return;
    }
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        const std::map<std::string, std::string> parameters = playerBandParameters(*player);
        AnalyticsPort::shared().logEvent("Purchase State", parameters);
        AnalyticsPort::shared().logEvent("Tap Get" + std::to_string(m_item.amount) + " button", parameters);
    }
    // The list and the shop stay as they are until the store reports.
    if (m_list) {
        m_list->setBusy(true);
    }
    GameSetting::sharedGameSetting()->setShopBusy(true);
    setIntegerSetting("GoodPriceUSA", m_item.usdCents);
    if (!ShellPort::shared().requestPurchase(m_item.productId)) {
        if (m_list) {
            m_list->setBusy(false);
        }
        GameSetting::sharedGameSetting()->setShopBusy(false);
    }
}
