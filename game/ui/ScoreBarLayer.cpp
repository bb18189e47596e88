/*
 * Runs the game's score bar. The layout reader and class factory build it, and generated setters
 * capture its named members. onNodeLoaded then builds the money counter, recounts the stored super
 * weapons, adds the selection effect and, outside the two-player scene, the single-player parts:
 * hint glow, music panel, refill countdown, teaching finger and circle, weapon buttons and energy
 * gauge. Once built, the bar installs its Hud as the shared HudPort, through which play reaches
 * the bar; the destructor uninstalls it only if it is still installed. Layout members give every
 * position and fall back to the bar's corner when absent.
 */
#include "game/ui/ScoreBarLayer.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "game/PlaySession.h"
#include "game/effects/CCMergerPictures.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/OnlinePort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/ShopLayer.h"
#include "game/ui/TipPanels.h"
#include "game/weapons/WeaponManager.h"

using namespace engine2d;

namespace {

// Loaded in onNodeLoaded and removed in the destructor, but only if the bar finished loading.
constexpr const char* kHintFrames = "help_ui.plist";
// The laser storage holds this many super weapons.
constexpr int kMaxStoredSuperWeapons = 3;
// Duration of a wheel turn and of a chain move in rotateMenuButtons.
constexpr float kWheelSeconds = 0.5f;
// The refill countdown's coin and "+5", in heights of its digits.
constexpr float kRefillCoinHeight = 1.2f;
constexpr float kRefillAmountHeight = 1.6f;

// A protected count read as 0 when it is negative, with one line.
int storedCount(const char* key)
{
    const int value = getIntegerSetting(key, 0);
    if (value < 0) {
        report("score bar: a stored %s of %d is kept as 0", key, value);
        return 0;
    }
    return value;
}

} // namespace

ScoreBarLayer::~ScoreBarLayer()
{
    // Another bar may have installed its own Hud since, and that one must stay.
    if (&HudPort::shared() == &m_hud) {
        HudPort::install(nullptr);
    }
    if (m_specialWeaponMenu) {
        m_specialWeaponMenu->release();
    }
    // m_initialised is set only after onNodeLoaded added the frames, so a bar whose init failed
    // does not remove frames it never added.
    if (m_initialised) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kHintFrames);
    }
}

CCObject* ScoreBarLayer::createInstance() { return new ScoreBarLayer(); }

void ScoreBarLayer::registerClasses()
{
    CClassFactory::getInstance()->registerClass("ScoreBarLayer", &ScoreBarLayer::createInstance);
    // The base class keeps its own creator, so a layout whose root is the base class yields a node
    // that createFromLayout's cast refuses.
    CClassFactory::getInstance()->registerClass("ScoreBarLayerBase", &ScoreBarLayerBase::createInstance);
}

ScoreBarLayer* ScoreBarLayer::createFromLayout()
{
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(kLayoutFile);
    auto* bar = dynamic_cast<ScoreBarLayer*>(root);
    // A null root from the reader returns null without a report.
    if (root && !bar) {
        report("%s: its root is not a ScoreBarLayer; no score bar", kLayoutFile);
    }
    return bar;
}

template <int Which> void ScoreBarLayer::storeMember(CObject* owner, CCNode* node)
{
    if (auto* bar = dynamic_cast<ScoreBarLayer*>(owner)) {
        bar->m_members[Which] = node;
    }
}

void ScoreBarLayer::registerMemberSetters()
{
    [this]<int... Which>(std::integer_sequence<int, Which...>)
    {
        ((m_memberSetters[std::string("set") + kMemberNames[Which]] = &ScoreBarLayer::storeMember<Which>),
            ...);
    }
    (std::make_integer_sequence<int, kMemberCount>());
}

CCPoint ScoreBarLayer::memberPosition(Member which) const
{
    // The position is in the member's parent's space; a missing member gives (0,0), the bar's
    // corner.
    return m_members[which] ? m_members[which]->getPosition() : CCPointZero;
}

void ScoreBarLayer::onNodeLoaded()
{
    // A failed init leaves m_initialised false and the Hud uninstalled.
    if (!init()) {
        return;
    }
    setKeypadEnabled(true);
    // Each missing member is reported once here; memberPosition then places its dependants at the
    // corner.
    for (int i = 0; i < kMemberCount; ++i) {
        if (!m_members[i]) {
            report("%s has no member %s; what it places stays at the bar's corner", kLayoutFile,
                kMemberNames[i]);
        }
    }
    // Must run before buildSelectedEffect, which reads the "k_supperWeaponNum" this writes.
    buildSuperWeaponCounter();
    buildSelectedEffect();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kHintFrames);
    setTag(kBarTag);

    if (NumberScrollLabel* counter = NumberScrollLabel::create()) {
        // One digit per cell of the purse, which the tablet draws doubled.
        counter->setDigitSize(isPad() ? CCSize(50, 54) : CCSize(25, 27));
        counter->setDigitCount(6);
        // The purse counter stands at the kBulletsPoint member, above the layout at z 60.
        counter->setPosition(memberPosition(kBulletsPoint));
        addChild(counter, 60);
        counter->retain();
        m_moneyCounter = counter;
    }
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        setMoneyNumber(player->money().intValue());
    }

    PlaySession* play = PlaySession::current();
    // Without a play session the bar counts as single-player and builds everything.
    if (!play || play->getSceneKind() != PlaySession::kTwoPlayerScene) {
        buildSinglePlayerParts();
    }
    // The Hud is installed last, after every part it reaches exists.
    m_initialised = true;
    HudPort::install(&m_hud);
}

void ScoreBarLayer::buildSuperWeaponCounter()
{
    int stored = 0;
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // Without the bought storage the count stays 0 and no setting or charge changes.
    if (getBoolSetting("k_isBuyedSupperWeaponSave", false) && player) {
        // The sum is widened to long long so that two large ints cannot overflow.
        long long total = static_cast<long long>(player->laserCharge().intValue())
            + storedCount("k_supperWeaponSaveNormal");
        const int kept = storedCount("k_supperWeaponTotalSave");
        if (total < kept) {
            total = kept;
        }
        PlaySession* play = PlaySession::current();
        // For example, an energy unit of 200 and a multiplier of 1 give 200.
        const long long unit = static_cast<long long>(GameSetting::sharedGameSetting()->getLaserEnergyUnit())
            * (play ? play->getStageCoinMultiplier() : 1);
        // A unit of 0 or less would divide by zero, so storage is left as it was.
        if (unit <= 0) {
            report("score bar: a laser energy unit of %lld stores no super weapon", unit);
        } else {
            // For example, a charge of 250 plus a stored 300 gives 550; a kept total of 400 is
            // lower, so 550 stays. That is 2 weapons, a charge of 150 is left, and 400 is written
            // as the normal save. A total of 1200 would give 6, capped to 3 with a total of 600
            // and a charge of 0.
            long long count = total / unit;
            if (count > kMaxStoredSuperWeapons) {
                report("score bar: %lld stored super weapons are more than the storage holds; kept as %d",
                    count, kMaxStoredSuperWeapons);
                count = kMaxStoredSuperWeapons;
                total = count * unit;
            }
            setIntegerSetting("k_supperWeaponTotalSave", static_cast<int>(total));
            player->setLaserCharge(static_cast<int>(total % unit));
            stored = static_cast<int>(count);
            setIntegerSetting("k_supperWeaponNum", stored);
            setIntegerSetting("k_supperWeaponSaveNormal", static_cast<int>(count * unit));
        }
    }
    // In the backpack's digits.
    m_superWeaponLabel = CPlayerBackpack::countLabel(stored);
    if (m_superWeaponLabel) {
        m_superWeaponLabel->setPosition(memberPosition(kSuperLabel));
        addChild(m_superWeaponLabel, 200);
    }
}

void ScoreBarLayer::buildSelectedEffect()
{
    // Built once; later calls keep the first effect.
    if (m_selectedEffect) {
        return;
    }
    CCArray* frames = CCArray::create();
    for (int i = 1; i <= 8; ++i) {
        char name[40];
        // Frames Selected_Effects_01 to Selected_Effects_08; a missing frame is skipped rather
        // than failing the effect.
        std::snprintf(name, sizeof name, "Selected_Effects_%02d.png", i);
        if (CCSprite* frame = CCSprite::spriteWithSpriteFrameName(name)) {
            frames->addObject(frame);
        }
    }
    auto* effect = new CSpriteAnimationLayer(frames, 0.15f);
    effect->autorelease();
    effect->setAnchorPoint(CCPoint(0.5f, 0.5f));
    effect->setPosition(memberPosition(kArmsPoint));
    // Shown only while stored super weapons remain.
    effect->setVisible(getIntegerSetting("k_supperWeaponNum", 0) != 0);
    addChild(effect, 2001);
    m_selectedEffect = effect;
}

void ScoreBarLayer::buildSinglePlayerParts()
{
    if (CCSprite* glow = CCSprite::spriteWithFile("tishiguang01_0.png")) {
        glow->setPosition(memberPosition(kTiShiPoint));
        glow->setVisible(false);
        addChild(glow, 60);
        glow->retain();
        m_glow = glow;
    }

    // The one music panel is made with the one-player bar, so that the
    // HUD's music state reaches it from now on; it moves onto the bar's
    // layer once the bar is in its scene (onEnter).
    MusicManagerLayerBred::sharedMusicManagerLayer();
    // Tells onEnter to move the panel onto the bar's parent.
    m_holdsMusicPanel = true;

    const CCPoint downTime = memberPosition(kDownTimePoint);
    CCLayer* panel = CCLayer::create();
    panel->setPosition(downTime);
    panel->setVisible(false);
    CCSpriteMerger* tip = tip_panels::plate(2);
    if (tip) {
        tip->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // The tip plate stands at half scale until addRefillMark stretches it.
        tip->setScale(0.5f);
        panel->addChild(tip);
    }
    addChild(panel, 15);
    m_downTimePanel = panel;

    const bool pad = isPad();
    // The cell width, 25 on a tablet and 14 otherwise, matches the countdown atlas's character
    // width below.
    addRefillMark(panel, tip, pad ? 25 : 14);
    if (CCLabelAtlas* label
        = CCLabelAtlas::labelWithString("60", "ui_number_time.png", pad ? 25 : 14, pad ? 27 : 15, '0')) {
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        label->setPosition(downTime);
        label->setVisible(false);
        addChild(label, 21);
        label->retain();
        m_countdownLabel = label;
    }

    if (CCSprite* finger = CCSprite::spriteWithSpriteFrameName("finger_0001.png")) {
        finger->setVisible(false);
        finger->setFlipX(true);
        addChild(finger, 201);
        finger->retain();
        m_finger = finger;
    }
    if (CCSprite* circle = CCSprite::spriteWithSpriteFrameName("circle_0001.png")) {
        circle->setVisible(false);
        addChild(circle, 200);
        circle->retain();
        m_circle = circle;
    }
    if (CCParticleSystemQuad* sparkle = CCParticleSystemQuad::particleWithFile("lizi_shop.plist")) {
        sparkle->setPosition(memberPosition(kLiZiPoint0));
        addChild(sparkle);
    }

    buildSpecialWeaponButtons();
    buildEnergyGauge();

    const int adType = GameSetting::sharedGameSetting()->getFreeCoinsAdType();
    for (Member which : { kMoreGameMenu, kMoreGame }) {
        if (m_members[which]) {
            // The more-games items show only for ad types 1 and 5.
            m_members[which]->setVisible(adType == 1 || adType == 5);
        }
    }
}

// Bare digits by the cannon say nothing: a coin and the "+5" the refill
// pays follow them, so that they read as the seconds to the next free
// coins, and the panel's plate is drawn out under all three. On the
// countdown's panel, shown and hidden with it. Right of the digits, as the
// backpack's teaching hand points at the shell button left of them.
void ScoreBarLayer::addRefillMark(CCNode* panel, CCNode* plate, float cellWidth)
{
    // The coin and "+5" sit right of the two centred digits, and the plate is stretched under all
    // three. On a phone the digits are 15 high, the cells 14 wide and the gap is 3. If the coin
    // scales to 18 wide and the amount to 30 wide, the coin stands at 14 + 3 + 9 = 26 and the
    // amount at 14 + 3 + 18 + 13.5 = 48.5. The plate runs from -17 to 65, so its centre is 24, its
    // width 82 and its height 19.5.
    CCSprite* coin = CCSprite::spriteWithFile("jinbi_jiesuo.png");
    CCSprite* amount = CCSprite::spriteWithFile("+5.png");
    if (!coin || !amount) {
        report("score bar: the refill countdown's coin pictures are missing; its digits stand alone");
        return;
    }
    const float digitHeight = isPad() ? 27 : 15;
    coin->setScale(digitHeight * kRefillCoinHeight / coin->getContentSize().height);
    amount->setScale(digitHeight * kRefillAmountHeight / amount->getContentSize().height);
    const float coinWidth = coin->boundingBox().size.width;
    const float amountWidth = amount->boundingBox().size.width;
    // Left to right from the two digits, which stand centred on the panel.
    const float digitsRight = cellWidth, gap = digitHeight * 0.2f;
    coin->setPosition(CCPoint(digitsRight + gap + coinWidth / 2, 0));
    amount->setPosition(CCPoint(digitsRight + gap + coinWidth + amountWidth * 0.45f, 0));
    panel->addChild(coin, 1, kRefillCoinTag);
    panel->addChild(amount, 1, kRefillAmountTag);
    if (plate && plate->getContentSize().width > 0 && plate->getContentSize().height > 0) {
        const float left = -cellWidth - gap, right = digitsRight + gap + coinWidth + amountWidth * 0.9f + gap;
        plate->setPosition(CCPoint((left + right) / 2, 0));
        plate->setScaleX((right - left) / plate->getContentSize().width);
        plate->setScaleY(digitHeight * 1.3f / plate->getContentSize().height);
    }
}

void ScoreBarLayer::buildSpecialWeaponButtons()
{
    // A rebuild first removes and releases the old menu, so only one menu of these buttons exists.
    if (m_specialWeaponMenu) {
        m_specialWeaponMenu->removeFromParentAndCleanup(true);
        m_specialWeaponMenu->release();
        m_specialWeaponMenu = nullptr;
        m_normalWeaponButton = nullptr;
    }
    // The selection is set to the laser level whatever was stored, and useLaserFromBackpack reads
    // it back.
    if (getIntegerSetting("CurrentSpecialWeaponSelected", 0) != WeaponManagerBase::kLaserLevel) {
        setIntegerSetting("CurrentSpecialWeaponSelected", WeaponManagerBase::kLaserLevel);
    }
    // Both buttons share one handler in the base class.
    const SEL_MenuHandler handler = menu_selector(ScoreBarLayerBase::onSpecialWeaponButton);
    CCMenuItemSprite* special
        = CCMenuItemSprite::create(CCSprite::spriteWithSpriteFrameName("button_jiguang_1.png"),
            CCSprite::spriteWithSpriteFrameName("button_jiguang_2.png"), this, handler);
    CCMenuItemSprite* normal
        = CCMenuItemSprite::create(CCSprite::spriteWithSpriteFrameName("button_normal_1.png"),
            CCSprite::spriteWithSpriteFrameName("button_normal_2.png"), this, handler);
    if (!special || !normal) {
        report("score bar: the super-weapon buttons' pictures are missing; no super-weapon button");
        return;
    }
    // The normal-weapon button starts hidden; Hud::hideNormalWeaponButton hides it again later.
    normal->setVisible(false);
    CCMenu* menu = CCMenu::create(special, normal, nullptr);
    menu->setPosition(memberPosition(kArmsPoint));
    addChild(menu, 100);
    menu->retain();
    m_specialWeaponMenu = menu;
    m_normalWeaponButton = normal;
}

void ScoreBarLayer::onMenuItemClicked(CCObject* sender)
{
    auto* node = dynamic_cast<CCNode*>(sender);
    if (!node) {
        return;
    }
    // Tags: 1 pauses, 2 opens more games, 3 opens the shop and 8 toggles the weapon-type switch.
    switch (node->getTag()) {
    case 1:
        if (PlaySession* scene = sceneTakingTaps(true)) {
            scene->pauseGame();
        }
        break;
    case 2:
        openMoreGames();
        break;
    case 3:
        openShopFromBar();
        break;
    case 8:
        openWeaponTypeSwitch();
        break;
    default:
        break;
    }
}

void ScoreBarLayer::setLaserNumber(int n)
{
    if (m_superWeaponLabel) {
        char text[16];
        // Sixteen characters hold any int with its sign.
        std::snprintf(text, sizeof text, "%d", n);
        m_superWeaponLabel->setString(text);
    }
}

void ScoreBarLayer::Hud::refreshMusicPanel(int state)
{
    // existingShared means a refresh before the panel exists creates nothing.
    if (MusicManagerLayerBred* music = MusicManagerLayerBred::existingShared()) {
        music->refreshPanelState(state);
    }
}

void ScoreBarLayer::Hud::showJackpotBubble(int amount) { ShopLayer::sharedShopLayer()->showJackpotBubble(amount); }

void ScoreBarLayer::Hud::showFreeWeapon(int /*cannonLevel*/) { OnlinePort::shared().showFreeWeaponButton(); }

void ScoreBarLayer::Hud::hideFreeWeapon() { OnlinePort::shared().hideFreeWeaponButton(); }

void ScoreBarLayer::Hud::resetFreeWeaponButton() { OnlinePort::shared().resetFreeWeaponButton(); }

// The Hud's points are in world space, through memberInScene.
CCPoint ScoreBarLayer::Hud::shellTipOrigin() { return m_bar.memberInScene(kMaskSp); }

CCPoint ScoreBarLayer::Hud::laserButtonPoint() { return m_bar.memberInScene(kArmsPoint); }

CCPoint ScoreBarLayer::Hud::gemCounterPoint() { return m_bar.memberInScene(kGemNumPoint); }

CCPoint ScoreBarLayer::memberInScene(Member which) const
{
    CCNode* node = member(which);
    // A missing or parentless member gives (0,0).
    if (!node || !node->getParent()) {
        return CCPointZero;
    }
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

void ScoreBarLayer::Hud::hideStoredSuperWeaponMarker()
{
    if (m_bar.m_selectedEffect) {
        m_bar.m_selectedEffect->setVisible(false);
    }
}

void ScoreBarLayer::Hud::hideNormalWeaponButton()
{
    if (m_bar.m_normalWeaponButton) {
        m_bar.m_normalWeaponButton->setVisible(false);
    }
}

bool ScoreBarLayer::Hud::takeLaserArmedFromBackpack()
{
    // Read-once: true only on the first call after useLaserFromBackpack armed the laser.
    const bool armed = m_bar.m_laserArmedFromBackpack;
    m_bar.m_laserArmedFromBackpack = false;
    return armed;
}

void ScoreBarLayer::showCoinButtonHint()
{
    // The hint is only shown in a single-player game scene outside the tutorial, at 125 and 40
    // points from the bottom-left corner.
    if (m_scene && m_scene->getSceneKind() == PlaySession::kGameScene && !m_scene->isTutorialRunning()) {
        const CCPoint corner = VisibleRect::leftBottom();
        showButtonHint(CCPoint(corner.x + 125, corner.y + 40), m_members[kMoneyItem]);
    }
}

void ScoreBarLayer::hideCoinButtonHint()
{
    // The mark clears even before loading; the hint is hidden only once the bar is built.
    m_hintShown = false;
    if (m_initialised) {
        hideButtonHint(m_members[kMoneyItem]);
    }
}

void ScoreBarLayer::rotateMenuButtons(bool back)
{
    // d reverses the turn: back undoes the wheel turns and the chain moves.
    const float d = back ? -1 : 1;
    const struct {
        Member first, second;
        float degrees;
    } wheels[] = { { kYaLun0, kYaLun00, -270 }, { kYaLun1, kYaLun11, 179 }, { kYaLun2, kYaLun22, -359 } };
    for (const auto& wheel : wheels) {
        for (Member which : { wheel.first, wheel.second }) {
            if (CCNode* node = m_members[which]) {
                // Stopping first lets a new turn replace one that is still running.
                node->stopAllActions();
                node->runAction(CCRotateBy::create(kWheelSeconds, wheel.degrees * d));
            }
        }
    }
    for (Member which : { kTieLian, kTieLian1 }) {
        if (CCNode* chain = m_members[which]) {
            chain->stopAllActions();
            const CCPoint at = chain->getPosition();
            // Each chain moves 20 points left and 20 up, or right and down when going back.
            chain->runAction(CCMoveTo::create(kWheelSeconds, CCPoint(at.x - 20 * d, at.y + 20 * d)));
        }
    }
}

void ScoreBarLayer::useLaserFromBackpack()
{
    // No manager while there is no scene or the scene is paused.
    WeaponManager* manager = m_scene && !m_scene->isPaused() ? m_scene->getWeaponManager() : nullptr;
    // Nothing happens during a weapon switch or without a laser in the backpack.
    if (!manager || manager->isSwitching() || manager->isSwitchingToSpecial()
        || getIntegerSetting("LaserNum", 0) < 1) {
        return;
    }
    // The Hud hands this flag out once through takeLaserArmedFromBackpack.
    m_laserArmedFromBackpack = true;
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        // The charge is saved and then zeroed; PauseMenuLayerBase::restoreLaserCharge gives it
        // back if the player leaves.
        setIntegerSetting("OldLaserNum", player->laserCharge().intValue());
        player->setLaserCharge(0);
    }
    manager->switchToSpecialWeapon(
        getIntegerSetting("CurrentSpecialWeaponSelected", WeaponManagerBase::kLaserLevel));
}

void ScoreBarLayer::onMusicButton(CCObject*)
{
    // The music panel ignores taps while the scene is paused or a notice is open.
    if (!m_scene || m_scene->isPaused() || m_scene->isNoticeOpen()) {
        return;
    }
    MusicManagerLayerBred::sharedMusicManagerLayer()->togglePanel();
}

void ScoreBarLayer::onEnter()
{
    ScoreBarLayerBase::onEnter();
    // Only the single-player bar moves the panel.
    if (m_holdsMusicPanel) {
        placeMusicPanel();
    }
}

void ScoreBarLayer::placeMusicPanel()
{
    // The backpack stands over the bar, so a panel inside the bar would
    // slide out under the backpack: it stands on the bar's own layer, over
    // both. It slides out at the left edge's middle, over its handle area
    // and clear of the top and bottom rows: a panel centred higher would
    // put its buttons above the screen.
    MusicManagerLayerBred* music = MusicManagerLayerBred::sharedMusicManagerLayer();
    CCNode* hud = getParent();
    // Nothing to do before the bar has a parent, or once the panel already stands there.
    if (!hud || music->getParent() == hud) {
        return;
    }
    // retain keeps the panel alive between parents, and false keeps its actions running through
    // the move.
    music->retain();
    music->removeFromParentAndCleanup(false);
    // The point is (0, the screen's centre y) in the bar's space, carried through world space into
    // the parent's space.
    music->setPosition(hud->convertToNodeSpace(convertToWorldSpace(CCPoint(0, VisibleRect::center().y))));
    hud->addChild(music, kMusicPanelZ);
    music->release();
}

void ScoreBarLayer::openWeaponTypeSwitch()
{
    PlaySession* scene = sceneTakingTaps(false);
    // closeWeaponTypeSwitch returns true when it closed an open switch, so the same tap that opens
    // it also closes it.
    if (!scene || closeWeaponTypeSwitch()) {
        return;
    }
    WeaponManager* manager = scene->getWeaponManager();
    // The switch does not open during a weapon switch or while the laser fires.
    if (manager && (manager->isSwitching() || manager->isLaserFiring())) {
        return;
    }
    showWeaponTypeSwitch(memberPosition(kSpriteAndPoint));
}
