/*
 * Carries the score bar's shared behaviour: menu taps routed by tag, the coin counter and refill
 * countdown, a low-coin glow chosen by coin bands, the energy-gauge needle, the pulsing button and
 * finger hints, the laser stock check with its out-of-laser panel, the special-weapon button with
 * its storage offer, and the doors to the shop, more games and the weapon-type chooser. Nearly
 * every action first asks m_scene, through sceneTakingTaps or directly, whether play is taking
 * input. Nodes the bar keeps beyond their parent's hold are stored with retainInto and let go in
 * the destructor. The glow's band flags carry state from one call of applyLowCoinGlow to the next,
 * so that call is meant to be repeated as the coins change.
 */
#include "game/ui/ScoreBarLayerBase.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "audio/SimpleAudioEngine.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/effects/FrameAnimation.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/CWeaponTypeSwitchLayer.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/PriceTag.h"
#include "game/ui/ShopLayerBase.h"
#include "game/ui/ToolTip.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponManager.h"

using namespace engine2d;

namespace {

// CCBlink spreads its blinks over its duration: the endless glow blinks twice per second, while a
// band's one-off blink blinks four times over two seconds and then hides.
constexpr float kGlowBlinkSeconds = 1.0f;
constexpr unsigned kGlowBlinks = 2;
constexpr float kOneOffBlinkSeconds = 2.0f;
constexpr unsigned kOneOffBlinks = 4;
// Each pulse half lasts 0.2 s and the reversed half follows, so one fade-and-grow cycle of a
// hinted button takes 0.4 s.
constexpr float kPulseSeconds = 0.2f;
constexpr float kPulseScale = 1.2f;
constexpr float kHintFrameSeconds = 0.2f;
// The out-of-laser panel fades in for 0.4 s, stays 3 s and fades out for 0.4 s, so it closes
// itself after 3.8 s.
constexpr float kPanelFadeSeconds = 0.4f;
constexpr float kPanelStaySeconds = 3.0f;
constexpr int kConfirmDialogZ = 120;

// Retains the node, lets go of the field's old one and keeps the node.
template <typename Node> void retainInto(Node*& field, Node* node)
{
    // Retaining before releasing keeps the node alive when the field already holds that same node:
    // the count goes up, then back down, instead of reaching zero first.
    if (node) {
        node->retain();
    }
    if (field) {
        field->release();
    }
    field = node;
}

// Nulls the field after releasing its node; on a null field it does nothing.
template <typename Node> void releaseField(Node*& field) { retainInto(field, static_cast<Node*>(nullptr)); }

} // namespace

// Only the retained fields are let go here; m_needleTip is never retained and lives on as the
// needle's child.
ScoreBarLayerBase::~ScoreBarLayerBase()
{
    releaseField(m_moneyCounter);
    releaseField(m_needle);
    releaseField(m_countdownLabel);
    releaseField(m_finger);
    releaseField(m_circle);
    releaseField(m_glow);
    releaseField(m_confirmDialog);
    releaseField(m_weaponTypeSwitch);
}

CCObject* ScoreBarLayerBase::createInstance() { return new ScoreBarLayerBase(); }

void ScoreBarLayerBase::onMenuItemClicked(CCObject* sender)
{
    // A sender that is not a node has no tag and is ignored.
    auto* node = dynamic_cast<CCNode*>(sender);
    if (!node) {
        return;
    }
    // Tag 1 pauses, 2 opens the shop, 3 and 4 pause and then run the special-weapon button; every
    // other tag is ignored.
    switch (node->getTag()) {
    case 1:
        if (m_scene) {
            m_scene->pauseGame();
        }
        break;
    case 2:
        openShopFromBar();
        break;
    case 3:
    case 4:
        if (m_scene) {
            m_scene->pauseGame();
        }
        onSpecialWeaponButton(sender);
        break;
    default:
        break;
    }
}

void ScoreBarLayerBase::keyBackClicked()
{
    // While paused, the back key does nothing here.
    if (m_scene && !m_scene->isPaused()) {
        m_scene->leaveToMainMenu();
    }
}

void ScoreBarLayerBase::keyMenuClicked()
{
    if (m_scene) {
        m_scene->pauseGame();
    }
}

void ScoreBarLayerBase::setMoneyNumber(int coins)
{
    if (m_moneyCounter) {
        // Only the shown number is capped at kMaxShownCoins; the player's coins are not touched.
        m_moneyCounter->setNumber(std::min(coins, kMaxShownCoins));
    }
}

void ScoreBarLayerBase::setRefillCountdown(int seconds)
{
    // Negative seconds show as "00"; "%02d" pads to two digits only, so 7 shows "07" and 123 shows
    // "123". An unchanged second skips relabelling.
    seconds = std::max(seconds, 0);
    if (seconds == m_shownCountdown) {
        return;
    }
    m_shownCountdown = seconds;
    if (m_countdownLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d", seconds);
        m_countdownLabel->setString(text);
    }
}

void ScoreBarLayerBase::startLowCoinGlow()
{
    // The flag stops each repeated call from stacking another endless blink on the glow.
    if (m_constantBlink || !m_glow) {
        return;
    }
    m_constantBlink = true;
    m_glow->setVisible(true);
    m_glow->runAction(CCRepeatForever::create(CCBlink::create(kGlowBlinkSeconds, kGlowBlinks)));
}

void ScoreBarLayerBase::blinkLowCoinGlow()
{
    // A one-off blink starts only when both band flags are clear; its sequence ends by hiding the
    // glow and stopping the glow's own actions.
    if (m_blinkBandLow || m_blinkBandHigh || !m_glow) {
        return;
    }
    m_glow->setVisible(true);
    m_glow->runAction(CCSequence::create(CCBlink::create(kOneOffBlinkSeconds, kOneOffBlinks),
        CCHide::create(), CCCallFunc::create(m_glow, callfunc_selector(CCNode::stopAllActions)), nullptr));
}

void ScoreBarLayerBase::stopLowCoinGlow()
{
    // Clearing the flag lets a later startLowCoinGlow run again.
    m_constantBlink = false;
    if (m_glow) {
        m_glow->setVisible(false);
        m_glow->stopAllActions();
    }
}

void ScoreBarLayerBase::applyLowCoinGlow(int coins, int multiplier)
{
    // The multiplier is widened so 150 times it cannot overflow int. With multiplier 10: 400 coins
    // glows endlessly, 800 is the lower blink band, 1200 the upper, 2000 stops everything.
    // Dropping from the upper band to the lower blinks once, since the upper flag is cleared
    // before the call; rising from the lower band to the upper does not, since the lower flag is
    // still set.
    const long long c = multiplier;
    if (coins <= 50 * c) {
        startLowCoinGlow();
    } else if (coins <= 100 * c) {
        // Only the endless glow goes: stopping every frame would cut the
        // one-off blink of the band off as soon as it starts.
        if (m_constantBlink) {
            stopLowCoinGlow();
        }
        m_blinkBandHigh = false;
        blinkLowCoinGlow();
        m_blinkBandLow = true;
    } else if (coins <= 150 * c) {
        blinkLowCoinGlow();
        m_blinkBandHigh = true;
        m_blinkBandLow = false;
    } else {
        stopLowCoinGlow();
        m_blinkBandHigh = false;
        m_blinkBandLow = false;
    }
}

void ScoreBarLayerBase::buildEnergyGauge()
{
    // Tablet and phone place the dial and needle with separate offsets from the visible bottom;
    // the needle at z -3 sits under the dial at -2.
    const bool pad = isPad();
    const CCPoint bottom = VisibleRect::bottom();
    if (CCSprite* dial = CCSprite::spriteWithFile("ui_2p_004.png")) {
        dial->setPosition(pad ? CCPoint(bottom.x - 8, bottom.y + 90) : CCPoint(bottom.x + 1, bottom.y + 40));
        dial->setScaleX(pad ? 1.05f : 0.9f);
        addChild(dial, -2);
    }
    CCSprite* needle = CCSprite::spriteWithFile("energy_sp.png");
    if (!needle) {
        return;
    }
    retainInto(m_needle, needle);
    const CCSize size = needle->getContentSize();
    m_needleTip = CCNode::create();
    // The tip node sits at the top centre of the needle's image, so it turns with the needle.
    m_needleTip->setPosition(CCPoint(size.width / 2, size.height));
    needle->addChild(m_needleTip);
    needle->setPosition(pad ? CCPoint(bottom.x - 9, bottom.y) : CCPoint(bottom.x + 1, bottom.y + 5));
    addChild(needle, -3);
    // The needle starts at -90 degrees.
    setNeedleAngle(-90);
}

void ScoreBarLayerBase::setNeedleAngle(float degrees)
{
    // The angle is stored even without a needle, so it is kept when the needle image failed to
    // load.
    m_needleAngle = degrees;
    if (m_needle) {
        m_needle->setRotation(degrees);
    }
}

void ScoreBarLayerBase::showButtonHint(const CCPoint& point, CCNode* button)
{
    // Once m_hintShown is set, later calls do nothing, so pulses never stack on the button.
    if (m_hintShown || !button) {
        return;
    }
    m_hintShown = true;
    // Resetting scale first makes the pulse run from 1 to 1.2 and back; ScaleBy's reverse divides
    // by 1.2, so the loop does not drift.
    button->setScale(1);
    CCActionInterval* fade = CCFadeIn::create(kPulseSeconds);
    CCActionInterval* grow = CCScaleBy::create(kPulseSeconds, kPulseScale);
    button->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSpawn::createWithTwoActions(CCSequence::createWithTwoActions(fade, fade->reverse()),
            CCSequence::createWithTwoActions(grow, grow->reverse())))));
    showFingerHint(point);
}

void ScoreBarLayerBase::hideButtonHint(CCNode* button)
{
    if (button) {
        button->stopAllActions();
        button->setScale(1);
        // Opacity is restored only on nodes that take it, since a stopped fade may leave them
        // part-way.
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(button)) {
            rgba->setOpacity(255);
        }
    }
    // The finger and circle are hidden whatever the button, including when it is null.
    for (CCSprite* sprite : { m_finger, m_circle }) {
        if (sprite) {
            sprite->stopAllActions();
            sprite->setVisible(false);
        }
    }
}

void ScoreBarLayerBase::showFingerHint(const CCPoint& point)
{
    if (m_finger) {
        m_finger->stopAllActions();
        // The finger stands 34 points right of and 34 below the point; each loop shows the frames,
        // waits 0.8 s, hides and rests 0.5 s.
        m_finger->setPosition(CCPoint(point.x + 34, point.y - 34));
        if (CCAnimate* frames = frameAnimation("finger_000%d.png", 1, 2, kHintFrameSeconds)) {
            m_finger->runAction(CCRepeatForever::create(
                static_cast<CCActionInterval*>(CCSequence::create(CCShow::create(), frames,
                    CCDelayTime::create(0.8f), CCHide::create(), CCDelayTime::create(0.5f), nullptr))));
        }
    }
    if (m_circle) {
        m_circle->stopAllActions();
        m_circle->setPosition(point);
        // The circle loop starts 0.2 s after showing nothing; when frames cannot be built, the
        // sprite keeps its place with no action.
        if (CCAnimate* frames = frameAnimation("circle_000%d.png", 1, 5, kHintFrameSeconds)) {
            m_circle->runAction(CCRepeatForever::create(
                static_cast<CCActionInterval*>(CCSequence::create(CCDelayTime::create(0.2f), CCShow::create(),
                    frames, CCHide::create(), CCDelayTime::create(0.5f), nullptr))));
        }
    }
}

void ScoreBarLayerBase::checkLaserStock(const CCPoint& point)
{
    if (!m_scene || m_scene->isPaused()) {
        return;
    }
    // A negative stored stock is reported, saved back as 0 and then handled as an empty stock.
    int lasers = getIntegerSetting("LaserNum", 0);
    if (lasers < 0) {
        report("score bar: a laser stock of %d is kept as 0", lasers);
        setIntegerSetting("LaserNum", 0);
        lasers = 0;
    }
    // With stock left, the laser is armed only when the current weapon is idle, not already in
    // laser use and at a cannon level; the player's charge is saved to OldLaserNum and zeroed.
    // Either way the function returns here.
    if (lasers > 0) {
        WeaponManager* manager = m_scene->getWeaponManager();
        WeaponBase* weapon = manager ? manager->getCurrentWeapon() : nullptr;
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        if (weapon && player && !weapon->isBusy() && getIntegerSetting("UseLaser", 0) == 0
            && WeaponManagerBase::isCannonLevel(manager->getCannonLevel())) {
            setIntegerSetting("UseLaser", 1);
            setIntegerSetting("OldLaserNum", player->laserCharge().intValue());
            player->setLaserCharge(0);
        }
        return;
    }
    // The empty-stock sound plays on every call, but the panel appears once until it closes; its
    // offset is (24, 42) on a phone and (48, 84) on a tablet.
    SimpleAudioEngine::sharedEngine()->playEffect("bgm_rayover.wav");
    if (!m_laserOutShown) {
        m_laserOutShown = true;
        const float scale = isPad() ? 2 : 1;
        showLaserOutPanel(CCPoint(point.x + 24 * scale, point.y + 42 * scale));
    }
}

void ScoreBarLayerBase::showLaserOutPanel(const CCPoint& point)
{
    // Any earlier panel is removed first, so at most one stands under the tag.
    removeChildByTag(kLaserOutPanelTag, true);
    CCSprite* background = CCSprite::spriteWithFile("ui_laserwarning_bg.png");
    if (!background) {
        // Each failed build clears the shown flag so a later empty-stock call can try again.
        m_laserOutShown = false;
        return;
    }
    if (CCSprite* warning = CCSprite::spriteWithFile("ui_laserwarning.png")) {
        const CCSize size = background->getContentSize();
        warning->setPosition(CCPoint(size.width / 2, size.height / 2));
        background->addChild(warning);
    }
    CCMenuItemSprite* item = CCMenuItemSprite::create(
        background, nullptr, nullptr, this, menu_selector(ScoreBarLayerBase::laserOutPanelTapped));
    CCMenu* menu = item ? CCMenu::createWithItem(item) : nullptr;
    if (!menu) {
        m_laserOutShown = false;
        return;
    }
    menu->setPosition(CCPointZero);
    item->setPosition(point);
    item->setOpacity(0);
    // The panel closes itself through closeLaserOutPanel once the fade-out ends, unless a tap
    // closes it earlier.
    item->runAction(CCSequence::create(CCFadeIn::create(kPanelFadeSeconds),
        CCDelayTime::create(kPanelStaySeconds), CCFadeOut::create(kPanelFadeSeconds),
        CCCallFunc::create(this, callfunc_selector(ScoreBarLayerBase::closeLaserOutPanel)), nullptr));
    addChild(menu, kLaserOutPanelZ, kLaserOutPanelTag);
}

void ScoreBarLayerBase::laserOutPanelTapped(CCObject*) { closeLaserOutPanel(); }

void ScoreBarLayerBase::closeLaserOutPanel()
{
    m_laserOutShown = false;
    removeChildByTag(kLaserOutPanelTag, true);
}

PlaySession* ScoreBarLayerBase::sceneTakingTaps(bool checkLeaving) const
{
    // Play takes no taps while paused, while a notice or the tutorial is up, and, when asked,
    // while leaving; only the shop asks about leaving.
    if (!m_scene || m_scene->isPaused() || m_scene->isNoticeOpen() || m_scene->isTutorialRunning()
        || (checkLeaving && m_scene->isLeaving())) {
        return nullptr;
    }
    return m_scene;
}

void ScoreBarLayerBase::onSpecialWeaponButton(CCObject*)
{
    PlaySession* scene = sceneTakingTaps(false);
    WeaponManager* manager = scene ? scene->getWeaponManager() : nullptr;
    // A laser shot under way finishes before the button can retire it.
    if (!manager || manager->isSwitching() || (manager->isSwitchingToSpecial() && !scene->isSuperWeaponArmed())
        || manager->isLaserFiring()) {
        return;
    }
    // A second tap while armed retires the special weapon and hides the normal-weapon button.
    if (scene->isSuperWeaponArmed()) {
        manager->retireSpecialWeapon();
        scene->setSuperWeaponArmed(false);
        if (m_normalWeaponButton) {
            m_normalWeaponButton->setVisible(false);
        }
        return;
    }
    // With no stored super weapon, a bought storage save gets only the unusable tip; otherwise the
    // storage offer opens unless one is already on screen.
    if (getIntegerSetting("k_supperWeaponNum", 0) < 1) {
        if (getBoolSetting("k_isBuyedSupperWeaponSave", false)) {
            showSuperWeaponTip("Super Weapon Is Unuseful Tip", false);
            return;
        }
        if (m_confirmDialog && m_confirmDialog->getParent()) {
            return;
        }
        // The new dialog is autoreleased, so when it cannot be shown it is freed; once added, the
        // root holds it and retainInto keeps the bar's own reference for closing.
        auto* dialog = new TutorialConfirmLayer();
        dialog->autorelease();
        const std::string text = ShellPort::shared().getLocalizedString("EnterShopBuy_FreeSave");
        // Over the whole of play, as the scene's other dialogs stand: on the
        // main layer the HUD and the special-fish hints would lie over its
        // words.
        CCNode* root = scene->sessionScene() ? scene->sessionScene()->getCCScene() : nullptr;
        if (!root
            || !dialog->initChoice(text.c_str(), TutorialConfirmLayer::kOkCaption,
                callfunc_selector(ScoreBarLayerBase::buyLaserStorage), TutorialConfirmLayer::kCancelCaption,
                callfunc_selector(ScoreBarLayerBase::closeConfirmDialog), this)) {
            report("score bar: the laser storage offer cannot be shown");
            return;
        }
        // The price is shown only when the store knows the product.
        if (const std::optional<ShopItem> price = PriceTag::storeItem(kStorageProduct)) {
            dialog->showPrice(*price);
        }
        root->addChild(dialog, kConfirmDialogZ);
        dialog->show();
        retainInto(m_confirmDialog, dialog);
        return;
    }
    // As in checkLaserStock, the charge is saved to OldLaserNum before zeroing; the chosen special
    // weapon defaults to the laser level.
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (player) {
        setIntegerSetting("OldLaserNum", player->laserCharge().intValue());
        player->setLaserCharge(0);
    }
    manager->switchToSpecialWeapon(
        getIntegerSetting("CurrentSpecialWeaponSelected", WeaponManagerBase::kLaserLevel));
    scene->setSuperWeaponArmed(true);
    if (m_normalWeaponButton) {
        m_normalWeaponButton->setVisible(true);
    }
    // The change tip is shown once per install, because its flag is saved.
    if (!getBoolSetting("k_OnlyOnceShow_04", false)) {
        showSuperWeaponTip("Supper Weapon Change Tip", true);
        setBoolSetting("k_OnlyOnceShow_04", true);
    }
}

void ScoreBarLayerBase::showSuperWeaponTip(const char* key, bool changeTip)
{
    // The defaults are the tablet's. English and Japanese widen the tip and move it right;
    // Traditional Chinese changes only its size and inner point.
    const std::string language = CCApplication::getCurrentLanguageCode();
    CCSize size(160, 72);
    CCPoint position(717, 97);
    CCPoint inner(105, 70);
    if (language == "en" || language == "ja") {
        size = CCSize(320, 72);
        position = CCPoint(777, 97);
        inner = CCPoint(195, 70);
    } else if (language == "zh-Hant") {
        size = CCSize(changeTip ? 196 : 160, 72);
        inner = CCPoint(changeTip ? 125 : 115, 60);
    }
    // The geometry is the tablet's; a phone's points are half as many.
    float fontSize = 18;
    // For example, English on a phone becomes 160 by 36 at (388.5, 48.5) with a 9-point font.
    if (!isPad()) {
        size = CCSize(size.width / 2, size.height / 2);
        position = CCPoint(position.x / 2, position.y / 2);
        inner = CCPoint(inner.x / 2, inner.y / 2);
        fontSize = 9;
    }
    // The tip goes on the scene's tip layer when there is one, otherwise on the bar.
    CCNode* parent = m_scene ? m_scene->getTipLayer() : nullptr;
    const std::string text = ShellPort::shared().getLocalizedString(key);
    if (ToolTip* tip
        = ToolTip::create(size, position, text.c_str(), fontSize, 5, parent ? parent : this, true)) {
        tip->setTipPosition(inner);
    }
}

void ScoreBarLayerBase::buyLaserStorage()
{
    // When the purchase request is refused, the offer stays open for another try or cancel.
    if (!ShellPort::shared().requestPurchase(kStorageProduct)) {
        return;
    }
    closeConfirmDialog();
}

void ScoreBarLayerBase::closeConfirmDialog()
{
    // After the release the field is null, so a second call does nothing.
    if (m_confirmDialog) {
        m_confirmDialog->dismiss();
        releaseField(m_confirmDialog);
    }
}

void ScoreBarLayerBase::openMoreGames()
{
    if (!sceneTakingTaps(false)) {
        return;
    }
    // The game server's configuration picks the panel that pays coins.
    if (GameSetting::sharedGameSetting()->getFreeCoinsAdType() == 5) {
        AdsPort::shared().showMoreGames();
        AdsPort::shared().removeAds();
    } else {
        AdsPort::shared().showOfferWall();
    }
}

void ScoreBarLayerBase::openShopFromBar()
{
    // Leaving is checked here, so the shop never opens over a scene on its way out.
    PlaySession* scene = sceneTakingTaps(true);
    if (!scene || !ShopLayerBase::openOver(scene, 0)) {
        return;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (!player) {
        return;
    }
    std::map<std::string, std::string> parameters = playerBandParameters(*player);
    // Fewer than 20 coins also logs that the shop was entered without funds.
    if (player->money().intValue() < 20) {
        AnalyticsPort::shared().logEvent("enterStoreFromNoFund", parameters);
    }
    if (!getBoolSetting("bFirstEnterShop", false)) {
        parameters["sessionTotalTime"] = std::to_string(player->getTotalGameTime());
        AnalyticsPort::shared().logEvent("FirstEnterStore", parameters);
    }
    // The first-entry flag is set after logging, so FirstEnterStore is logged once; bInShop is set
    // on every opening.
    setBoolSetting("bFirstEnterShop", true);
    setBoolSetting("bInShop", true);
}

bool ScoreBarLayerBase::closeWeaponTypeSwitch()
{
    // The chooser counts as open only while it is both held and still a child under its tag.
    if (!m_weaponTypeSwitch || !getChildByTag(kWeaponTypeSwitchTag)) {
        return false;
    }
    m_weaponTypeSwitch->close();
    return true;
}

void ScoreBarLayerBase::refreshWeaponTypeSwitch()
{
    if (!m_weaponTypeSwitch || !getChildByTag(kWeaponTypeSwitchTag)) {
        return;
    }
    // Refreshing rebuilds the chooser at the same place; the new one replaces the old in the
    // retained field.
    const CCPoint at = m_weaponTypeSwitch->getPosition();
    m_weaponTypeSwitch->removeFromParentAndCleanup(true);
    showWeaponTypeSwitch(at);
}

void ScoreBarLayerBase::showWeaponTypeSwitch(const CCPoint& point)
{
    CWeaponTypeSwitchLayer* chooser = CWeaponTypeSwitchLayer::create();
    if (!chooser) {
        return;
    }
    chooser->setAnchorPoint(CCPoint(0.5f, 0.5f));
    chooser->setPosition(point);
    retainInto(m_weaponTypeSwitch, chooser);
    // The tag is what closeWeaponTypeSwitch and refreshWeaponTypeSwitch look for.
    addChild(chooser, 2, kWeaponTypeSwitchTag);
}
