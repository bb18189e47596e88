/*
 * Builds the start menu from a layout file and routes its taps to the game's modes, panels,
 * sharing and side menus. registerClasses and registerMemberSetters let the layout reader create
 * this class and fill the m_members slots by name; init then adds the title wave, the lottery
 * button, the sparkles and the version label. Taps go through onMenuItemClicked to dispatch, which
 * calls a handler by the item's tag. Panels such as stage selection, help, settings and promotion
 * open with openPanel and close with closePanel, which share the scene's panel flag, the dimmer
 * and the tagged sparkles on the main layer.
 */
#include "game/ui/StartMenuLayerBase.h"

#include <array>
#include <cstdio>
#include <utility>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/QNGameController.h"
#include "game/player/GameCenterManager.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/LogoWaveLayer.h"
#include "game/scenes/MainMenuSceneBase.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/HowToPlayLayer.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PanelActions.h"
#include "game/ui/BackKeyLayer.h"
#include "game/ui/ShellBridges.h"
#include "game/ui/StageSelectLayer.h"

using namespace engine2d;

namespace {

constexpr const char* kVersionFont = "Arial Rounded MT Bold";
constexpr const char* kPromotionFrames = "UI_GameTipText.plist";
constexpr int kLotteryMenuZ = 10;

// The sparkles and where the layout marks them, in the order of their tags.
struct Sparkle {
    const char* plist;
    StartMenuLayerBase::Member marker;
};
// The sparkle at position i gets tag kFirstParticleTag + i when it goes on another parent.
// removeMenuParticles clears exactly four tags from kFirstParticleTag, so this table must keep
// four entries.
constexpr Sparkle kSparkles[] = {
    { "lizhi_shanguang.plist", StartMenuLayerBase::kLizhi3Point },
    { "lizhi_qipao.plist", StartMenuLayerBase::kLizhi4Point },
    { "lizhi_shanguang.plist", StartMenuLayerBase::kLizhi5Point },
    { "lizhi_qipao.plist", StartMenuLayerBase::kLizhi6Point },
};

// The side menus' items and their delays, opening; closing runs the delays
// backwards.
constexpr StartMenuLayerBase::Member kLeftItems[] = { StartMenuLayerBase::kItemSprite,
    StartMenuLayerBase::kItemSprite1, StartMenuLayerBase::kItemSprite2, StartMenuLayerBase::kItemSprite3,
    StartMenuLayerBase::kItemSprite4 };
// Must have one delay per left item. Closing reads the delays backwards: item 0 waits 0.32 s and
// item 4 waits 0.01 s, so the last item to open is the first to fold.
constexpr float kLeftDelays[] = { 0.01f, 0.09f, 0.16f, 0.24f, 0.32f };
constexpr StartMenuLayerBase::Member kRightItems[] = { StartMenuLayerBase::kItemSprite5,
    StartMenuLayerBase::kItemSprite6, StartMenuLayerBase::kItemSprite7, StartMenuLayerBase::kItemSprite8 };
// One delay per right item, also read backwards on closing.
constexpr float kRightDelays[] = { 0.01f, 0.09f, 0.16f, 0.24f };

CCSize visibleSize() { return VisibleRect::getVisibleRect().size; }

} // namespace

// Mode 1 is set only when a shared player exists; the destructor sets mode 0 again.
StartMenuLayerBase::StartMenuLayerBase()
{
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        player->setGameMode(1);
    }
}

StartMenuLayerBase::~StartMenuLayerBase()
{
    // Releases the title wave layer through its setter. The layer itself stays a child until the
    // node tree drops it.
    setWaveLayer(nullptr);
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    // The players may have been purged before the menu goes.
    if (PlayerActorBase* player = PlayerActorBase::existingPlayerActor()) {
        player->setGameMode(0);
    }
}

// The factory function given to CClassFactory; the object is returned without autorelease.
CCObject* StartMenuLayerBase::create() { return new StartMenuLayerBase(); }

// Both layout names build this class, so a layout naming either one gives a start menu.
void StartMenuLayerBase::registerClasses()
{
    CClassFactory* factory = CClassFactory::getInstance();
    factory->registerClass("StartMenuLayerBase", &StartMenuLayerBase::create);
    factory->registerClass("StartMenuLayer", &StartMenuLayerBase::create);
    factory->registerClass("StaticGameUIBase", &CObject::createInstance);
}

// The classes are registered first because the reader builds each node from the class name in the
// layout. Returns null when the file yields no node, or when its root is some other class; only
// the second case is reported.
StartMenuLayerBase* StartMenuLayerBase::createFromLayout()
{
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(resolvedName(kLayoutFile).c_str());
    auto* menu = dynamic_cast<StartMenuLayerBase*>(root);
    if (root && !menu) {
        report("%s: its root is not a start menu; no start menu", kLayoutFile);
    }
    return menu;
}

// One instance per member slot. A setter called for an owner that is not a start menu does
// nothing.
template <int Which> void StartMenuLayerBase::storeMember(CObject* owner, CCNode* node)
{
    if (auto* menu = dynamic_cast<StartMenuLayerBase*>(owner)) {
        menu->m_members[Which] = node;
    }
}

// A fold expression over 0 to kMemberCount - 1 maps the key "set" + kMemberNames[i] to
// storeMember<i>. For a member named X the key is setX. Two equal names would leave only the later
// slot reachable.
void StartMenuLayerBase::registerMemberSetters()
{
    [this]<int... Which>(std::integer_sequence<int, Which...>)
    {
        ((m_memberSetters[std::string("set") + kMemberNames[Which]] = &StartMenuLayerBase::storeMember<Which>),
            ...);
    }
    (std::make_integer_sequence<int, kMemberCount>());
}

// On pads the unlock dialog's frames are loaded before init builds the layer.
void StartMenuLayerBase::onNodeLoaded()
{
    if (isPad()) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UnLockLayerUI.plist");
    }
    init();
}

bool StartMenuLayerBase::init()
{
    if (!CObject::init()) {
        return true;
    }
    // Lets keyBackClicked receive the back key.
    setKeypadEnabled(true);
    // The title layer is retained through setWaveLayer and also added as a child at z 1. It then
    // places its inner layer on this menu.
    if (LogoWaveLayer* title = LogoWaveLayer::create()) {
        setWaveLayer(title);
        title->setPosition(CCPointZero);
        addChild(title, 1);
        title->addInnerLayerTo(this);
    }
    addLotteryButton();
    // A null parent puts the sparkles on this layer without tags. Only openPanel's copy on the
    // main layer is tagged and later removed.
    addMenuParticles(nullptr);
    // The mail and settings sprites start fully transparent. Members that do not implement
    // CCRGBAProtocol, or empty slots, are skipped.
    for (Member hidden : { kMailSp, kSttingSp }) {
        if (auto* item = dynamic_cast<CCRGBAProtocol*>(m_members[hidden])) {
            item->setOpacity(0);
        }
    }
    addVersionLabel();
    return true;
}

// Retains the new layer before releasing the old one. Passing the current layer again therefore
// never drops its count to zero in between.
void StartMenuLayerBase::setWaveLayer(LogoWaveLayer* layer)
{
    if (layer) {
        layer->retain();
    }
    if (m_waveLayer) {
        m_waveLayer->release();
    }
    m_waveLayer = layer;
}

// Null when no shared game exists, or when its scene is not a main menu scene.
MainMenuSceneBase* StartMenuLayerBase::currentMainMenuScene()
{
    if (!QNGameController::hasSharedGame()) {
        return nullptr;
    }
    return dynamic_cast<MainMenuSceneBase*>(QNGameController::sharedGame()->getScene());
}

// Also true when there is no main menu scene at all.
bool StartMenuLayerBase::noPanelOpen()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    return !scene || !scene->isPanelOpen();
}

// Marks the scene's panel open and hides the start menu found by kLayerTag. A tagged copy of the
// sparkles goes on the main layer, so they stay visible above the hidden menu. A dark dimmer with
// alpha 100 is added under kDimmerTag.
void StartMenuLayerBase::openPanel(MainMenuSceneBase* scene)
{
    if (!scene || !scene->getMainLayer()) {
        return;
    }
    CCLayer* mainLayer = scene->getMainLayer();
    scene->setPanelOpen(true);
    if (CCNode* menu = mainLayer->getChildByTag(kLayerTag)) {
        menu->setVisible(false);
        if (auto* startMenu = dynamic_cast<StartMenuLayerBase*>(menu)) {
            startMenu->addMenuParticles(mainLayer);
        }
    }
    if (CCLayerColor* dimmer = CCLayerColor::create(ccColor4B { 10, 10, 10, 100 })) {
        mainLayer->addChild(dimmer, kDimmerZ, kDimmerTag);
    }
}

// Undoes openPanel: clears the flag, shows the menu and removes the tagged sparkles and the
// dimmer. It needs no argument because it finds the scene itself.
void StartMenuLayerBase::closePanel()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!scene || !scene->getMainLayer()) {
        return;
    }
    CCLayer* mainLayer = scene->getMainLayer();
    scene->setPanelOpen(false);
    if (CCNode* menu = mainLayer->getChildByTag(kLayerTag)) {
        menu->setVisible(true);
    }
    removeMenuParticles();
    mainLayer->removeChildByTag(kDimmerTag, true);
}

// Shown only when the electric business setting is 1 and the cached language is simplified
// Chinese. Both sprites use the same picture, so the pressed state looks unchanged.
void StartMenuLayerBase::addLotteryButton()
{
    GameSetting* setting = GameSetting::sharedGameSetting();
    if (!setting || setting->getElectricBusinessEnable() != 1
        || ShellPort::shared().cachedLanguage() != kLanguageChineseSimplified) {
        return;
    }
    CCSprite* normal = CCSprite::spriteWithFile("ui_menu_lottery.png");
    CCSprite* selected = CCSprite::spriteWithFile("ui_menu_lottery.png");
    if (!normal || !selected) {
        report("start menu: no lottery button picture");
        return;
    }
    CCMenuItemSprite* item
        = CCMenuItemSprite::create(normal, selected, this, menu_selector(StartMenuLayerBase::onLottery));
    CCMenu* menu = item ? CCMenu::createWithItem(item) : nullptr;
    if (!menu) {
        return;
    }
    m_lotteryItem = item;
    // The menu sits at the origin, so the item's position is in this layer's space. For example,
    // height 320 and an item 60 tall give y = 320 - 30 + 20 = 310, which puts the item 20 points
    // higher than a top-aligned fit.
    item->setPosition(CCPoint(39, visibleSize().height - item->getContentSize().height / 2 + 20));
    menu->setPosition(CCPointZero);
    addChild(menu, kLotteryMenuZ);
}

// Goes through addLotteryButton, so the same setting and language checks apply on every call.
void StartMenuLayerBase::showLotteryButton() { addLotteryButton(); }

// Ignored while a panel is open or when no main menu scene is current.
void StartMenuLayerBase::onLottery(CCObject* /*sender*/)
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (scene && !scene->isPanelOpen()) {
        ShellBridges::showLottery();
    }
}

// The tag counter moves on even when a plist fails to load, so each sparkle keeps the tag of its
// table position. When a marker slot is empty, the sparkle stays at its default position.
void StartMenuLayerBase::addMenuParticles(CCNode* parent)
{
    CCNode* target = parent ? parent : this;
    int tag = kFirstParticleTag;
    for (const Sparkle& sparkle : kSparkles) {
        const int sparkleTag = tag++;
        CCParticleSystemQuad* particles = CCParticleSystemQuad::particleWithFile(sparkle.plist);
        if (!particles) {
            continue;
        }
        if (CCNode* marker = m_members[sparkle.marker]) {
            particles->setPosition(marker->getPosition());
        }
        if (parent) {
            target->addChild(particles, 0, sparkleTag);
        } else {
            target->addChild(particles);
        }
    }
}

// Removes only the tagged copies on the main layer; the untagged sparkles on this layer are left
// alone.
void StartMenuLayerBase::removeMenuParticles()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!scene || !scene->getMainLayer()) {
        return;
    }
    for (int tag = kFirstParticleTag; tag < kFirstParticleTag + 4; ++tag) {
        scene->getMainLayer()->removeChildByTag(tag, true);
    }
}

// The text holds the bundle version, then the build number in parentheses, then a second line.
// snprintf cuts it to 127 characters.
void StartMenuLayerBase::addVersionLabel()
{
    char text[128];
    std::snprintf(text, sizeof text, "%s(%d) \nPowered by engine2d ",
        ShellPort::shared().getBundleVersionString().c_str(), ShellPort::shared().getBundleBuildNumber());
    const CCRect visible = VisibleRect::getVisibleRect();
    // A height of 0 lets the label grow to fit its two lines within the visible width.
    CCLabelTTF* label = CCLabelTTF::labelWithString(
        text, CCSize(visible.size.width, 0), kCCTextAlignmentRight, kVersionFont, isPad() ? 16 : 12);
    if (!label) {
        return;
    }
    // With anchor (1, 0), the label's bottom right corner lands on the bottom right corner of the
    // visible rectangle.
    label->setAnchorPoint(CCPoint(1, 0));
    label->setPosition(CCPoint(visible.origin.x + visible.size.width, visible.origin.y));
    addChild(label, 100);
}

// Taps are dropped once start or versus has cleared m_menuEnabled, and when the sender is not a
// node.
void StartMenuLayerBase::onMenuItemClicked(CCObject* sender)
{
    auto* node = dynamic_cast<CCNode*>(sender);
    if (!m_menuEnabled || !node) {
        return;
    }
    // Start and two-player let the main menu go; this layer stays to the
    // end of the tap.
    retain();
    dispatch(node->getTag());
    release();
}

// Every tag except the two side-menu toggles ends by folding any open side menu, and unknown tags
// do the same. The toggles return early so that the menu they have just opened is not folded at
// once.
void StartMenuLayerBase::dispatch(int tag)
{
    switch (tag) {
    case kStartTag:
        onStart();
        break;
    case kStageSelectTag:
        onStageSelect();
        break;
    case kVersusTag:
        onVersus();
        break;
    case kAchievementsTag:
        onAchievements();
        break;
    case kLeaderboardTag:
        onLeaderboard();
        break;
    case kHowToPlayTag:
        onHowToPlay();
        break;
    case kSettingsTag:
        onSettings();
        break;
    case kPromotionTag:
        showPromotionPanel();
        break;
    case kWeiboTag:
        shareToSinaWeibo();
        break;
    case kTwitterTag:
        shareToTwitter();
        break;
    case kFacebookTag:
        shareToFacebook();
        break;
    case kMailTag:
        sendMail();
        break;
    case kLeftMenuTag:
        toggleLeftMenu();
        return;
    case kRightMenuTag:
        toggleRightMenu();
        return;
    default:
        break;
    }
    closeSideMenus();
}

// The parameters are the player's band values, or an empty map when no player exists.
void StartMenuLayerBase::sendAnalytics(const char* event) const
{
    std::map<std::string, std::string> parameters;
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        parameters = playerBandParameters(*player);
    }
    AnalyticsPort::shared().logEvent(event, parameters);
}

// The menu and the new game item are disabled before the game starts, so a second tap meanwhile is
// ignored by onMenuItemClicked.
void StartMenuLayerBase::onStart()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!scene || scene->isPanelOpen()) {
        return;
    }
    m_menuEnabled = false;
    if (auto* item = dynamic_cast<CCMenuItem*>(m_members[kNewGameItem])) {
        item->setEnabled(false);
    }
    sendAnalytics("Tap start button");
    playButtonSound();
    int stage = getIntegerSetting("UserPreviousPlayedStage", 0);
    // A stored 0 means no stage was played yet and silently starts stage 1. Any other value
    // outside 1 to 3, for example 5, is reported and also becomes stage 1.
    if (stage < 1 || stage > 3) {
        if (stage != 0) {
            report("start menu: stored stage %d is not a stage; starting stage 1", stage);
        }
        stage = 1;
    }
    if (GameCtrlBase* controller = GameCtrlBase::sharedGameCtrl()) {
        controller->startGame(stage);
    }
}

// Like onStart, it disables the menu before asking the controller for the fight game.
void StartMenuLayerBase::onVersus()
{
    if (!noPanelOpen()) {
        return;
    }
    m_menuEnabled = false;
    sendAnalytics("Tap VS button");
    playButtonSound();
    if (GameCtrlBase* controller = GameCtrlBase::sharedGameCtrl()) {
        controller->startFightGame(1);
    }
}

// openPanel runs before the selection is built, so a failed init can be rolled back with
// closePanel.
void StartMenuLayerBase::onStageSelect()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!scene || scene->isPanelOpen() || !scene->getMainLayer()) {
        return;
    }
    openPanel(scene);
    playButtonSound();
    auto* selection = new StageSelectLayer();
    selection->autorelease();
    if (!selection->init()) {
        closePanel();
        return;
    }
    const float height = visibleSize().height;
    // The selection starts above the centre by half its height and drops in. For example, a
    // visible height of 320 and a content height of 320 give a start at y = 320, and the drop
    // targets y = 30 on pads and y = 0 otherwise.
    selection->setPosition(CCPoint(0, height / 2 + selection->getContentSize().height / 2));
    runDropInAction(selection, CCPoint(0, isPad() ? 30 : 0), nullptr, false);
    scene->getMainLayer()->addChild(selection, kPanelZ, kStageSelectLayerTag);
    sendAnalytics("SceneSelectScreen");
}

// The tap is logged before the scene checks, so it is counted even when no panel can open.
void StartMenuLayerBase::onHowToPlay()
{
    if (!noPanelOpen()) {
        return;
    }
    sendAnalytics("Tap How to play button");
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!scene || !scene->getMainLayer()) {
        return;
    }
    openPanel(scene);
    playButtonSound();
    HowToPlayLayer* help = HowToPlayLayer::create();
    if (!help) {
        closePanel();
        return;
    }
    scene->getMainLayer()->addChild(help, kPanelZ);
    help->show();
}

// Unlike onStageSelect, the options layer is added to the main layer before its drop-in action
// starts.
void StartMenuLayerBase::onSettings()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!noPanelOpen() || !scene || !scene->getMainLayer()) {
        return;
    }
    openPanel(scene);
    playButtonSound();
    OptionsLayerBase* options = OptionsLayerBase::createFromLayout();
    if (!options) {
        closePanel();
        return;
    }
    const float height = visibleSize().height;
    options->setPosition(CCPoint(0, height / 2 + options->getContentSize().height / 2));
    scene->getMainLayer()->addChild(options, kPanelZ);
    runDropInAction(options, CCPoint(0, isPad() ? 25 : 0), nullptr, false);
}

// Game Center screens open only while no panel is shown.
void StartMenuLayerBase::onAchievements()
{
    if (noPanelOpen()) {
        wrapper::GameCenterManager::sharedManager()->showAchievements();
    }
}

void StartMenuLayerBase::onLeaderboard()
{
    if (noPanelOpen()) {
        wrapper::GameCenterManager::sharedManager()->showLeaderboard("Top Coins");
    }
}

// Only one promotion panel exists at a time, tracked by m_promotionPanel. The tip frames are
// loaded first, so each failure path below unloads them again.
void StartMenuLayerBase::showPromotionPanel()
{
    if (m_promotionPanel) {
        return;
    }
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    const std::string tipFrames = resolvedName(kPromotionFrames);
    frames->addSpriteFramesWithFile(tipFrames.c_str());
    MainMenuSceneBase* scene = currentMainMenuScene();
    CCSprite* panel = CCSprite::spriteWithFile("jiangli_bg.png");
    if (!panel || !scene || !scene->getMainLayer()) {
        if (!panel) {
            report("start menu: no promotion panel picture");
        }
        frames->removeSpriteFramesFromFile(tipFrames.c_str());
        return;
    }
    openPanel(scene);
    frames->addSpriteFramesWithFile("UI_GamePauseLayer.plist");
    frames->addSpriteFramesWithFile(kPromotionFrames);

    const bool pad = isPad();
    const CCSize visible = visibleSize();
    const CCSize size = panel->getContentSize();
    // The panel starts one panel height above the centre and drops to the centre. For example, a
    // visible size of 480 by 320 and a panel 200 tall give a start at y = 360 and an end at y =
    // 160.
    panel->setPosition(CCPoint(visible.width / 2, visible.height / 2 + size.height));

    CCSprite* closeNormal = CCSprite::spriteWithSpriteFrameName("ui_button_17.png");
    CCSprite* closeSelected = CCSprite::spriteWithSpriteFrameName("ui_button_18.png");
    if (closeNormal && closeSelected) {
        m_promotionCloseItem = CCMenuItemSprite::create(
            closeNormal, closeSelected, this, menu_selector(StartMenuLayerBase::onClosePromotionPanel));
    }
    if (CCMenu* menu = m_promotionCloseItem ? CCMenu::createWithItem(m_promotionCloseItem) : nullptr) {
        // The close button sits at fixed panel coordinates, with separate values for pads and
        // phones.
        m_promotionCloseItem->setPosition(pad ? CCPoint(740, 475) : CCPoint(385, 255));
        menu->setPosition(CCPointZero);
        panel->addChild(menu);
    }
    const std::array<CCPoint, 2> locks = pad ? std::array<CCPoint, 2> { CCPoint(130, 611), CCPoint(604, 611) }
                                             : std::array<CCPoint, 2> { CCPoint(65, 325), CCPoint(302, 325) };
    for (const CCPoint& at : locks) {
        if (CCSprite* lock = CCSprite::spriteWithSpriteFrameName("tiesuo.png")) {
            lock->setPosition(at);
            panel->addChild(lock);
        }
    }
    // Each sprite starts invisible, then fades in over 1 s while it moves 10 points down on pads
    // or 5 points on phones.
    auto arrive = [pad](CCSprite* sprite) {
        sprite->setOpacity(0);
        sprite->runAction(CCSpawn::create(
            CCFadeIn::create(1.0f), CCMoveBy::create(1.0f, CCPoint(0, pad ? -10 : -5)), nullptr));
    };
    if (CCSprite* hint = CCSprite::spriteWithSpriteFrameName(resolvedName("baoshi_tishi.png").c_str())) {
        // An anchor y above 1 places the sprite below its position. The hint's top edge therefore
        // lies 1.2 or 1.1 of its own heights below the panel's top.
        hint->setAnchorPoint(CCPoint(0.5f, pad ? 2.2f : 2.1f));
        hint->setPosition(CCPoint(size.width / 2, size.height));
        panel->addChild(hint, 0, kPromotionTipTag);
        arrive(hint);
    }
    if (CCSprite* advert = CCSprite::spriteWithFile("vs_xuanchuan.png")) {
        // A negative anchor y lifts the sprite above its position, so the advert's bottom sits 0.1
        // or 0.15 of its height above the panel's bottom edge.
        advert->setAnchorPoint(CCPoint(0.5f, pad ? -0.1f : -0.15f));
        advert->setPosition(CCPoint(size.width / 2, 0));
        panel->addChild(advert, 0, kPromotionAdvertTag);
        arrive(advert);
    }
    // The panel hangs on a layer of its own, which takes the back key while
    // the start menu is hidden under it.
    BackKeyLayer* holder
        = BackKeyLayer::create(this, menu_selector(StartMenuLayerBase::onClosePromotionPanel));
    // When the holder cannot be made, the tip frames are unloaded and the panel state is rolled
    // back.
    if (!holder) {
        frames->removeSpriteFramesFromFile(tipFrames.c_str());
        closePanel();
        return;
    }
    holder->addChild(panel);
    m_promotionPanel = panel;
    const CCPoint at = panel->getPosition();
    runDropInAction(panel, CCPoint(at.x, at.y - size.height), nullptr, false);
    scene->getMainLayer()->addChild(holder, kPanelZ);
}

// The panel bounces up by its own height, and onPromotionPanelGone runs when that ends. The close
// item is shown pressed in the meantime.
void StartMenuLayerBase::onClosePromotionPanel(CCObject* /*sender*/)
{
    if (!m_promotionPanel) {
        return;
    }
    const CCPoint at = m_promotionPanel->getPosition();
    runBounceAwayAction(m_promotionPanel, at, CCPoint(at.x, at.y + m_promotionPanel->getContentSize().height),
        CCCallFunc::create(this, callfunc_selector(StartMenuLayerBase::onPromotionPanelGone)), false);
    if (m_promotionCloseItem) {
        m_promotionCloseItem->selected();
    }
}

// Clearing both pointers at the end lets showPromotionPanel build a new panel later. The holder,
// which is the panel's parent, is removed together with the panel.
void StartMenuLayerBase::onPromotionPanelGone()
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(resolvedName(kPromotionFrames).c_str());
    closePanel();
    if (CCNode* holder = m_promotionPanel ? m_promotionPanel->getParent() : nullptr) {
        holder->removeFromParentAndCleanup(true);
    }
    m_promotionPanel = nullptr;
    m_promotionCloseItem = nullptr;
}

// Needs only network access; unlike the other shares, there is no check for an open panel.
void StartMenuLayerBase::shareToSinaWeibo()
{
    if (!OnlinePort::shared().isNetworkAvailable()) {
        return;
    }
    ShellBridges::shareNextWeiboText();
}

// Requires a main menu scene with no open panel, plus network access.
void StartMenuLayerBase::shareToTwitter()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!scene || scene->isPanelOpen() || !OnlinePort::shared().isNetworkAvailable()) {
        return;
    }
    ShellBridges::share(ShellBridges::kTwitter, ShellBridges::twitterText());
}

void StartMenuLayerBase::shareToFacebook()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!scene || scene->isPanelOpen() || !OnlinePort::shared().isNetworkAvailable()) {
        return;
    }
    ShellBridges::share(ShellBridges::kFacebook, ShellBridges::facebookText());
}

void StartMenuLayerBase::sendMail()
{
    MainMenuSceneBase* scene = currentMainMenuScene();
    if (!scene || scene->isPanelOpen() || !OnlinePort::shared().isNetworkAvailable()) {
        return;
    }
    ShellBridges::sendSupportEmail();
}

// Any running scale action is stopped first, so an open that interrupts a close starts from the
// current scale. After the delay, the item scales to 1.1 in 0.15 s, to 0.9 in 0.03 s and to 1.0 in
// 0.07 s, which takes 0.25 s in all.
void StartMenuLayerBase::runItemOpenAction(CCNode* item, float delay)
{
    if (!item) {
        return;
    }
    item->stopAllActions();
    item->runAction(CCSequence::create(CCDelayTime::create(delay), CCScaleTo::create(0.15f, 1.1f),
        CCScaleTo::create(0.03f, 0.9f), CCScaleTo::create(0.07f, 1.0f), nullptr));
}

// After the delay, the item swells to 1.1 in 0.07 s and then shrinks to nothing in 0.15 s.
void StartMenuLayerBase::runItemCloseAction(CCNode* item, float delay)
{
    if (!item) {
        return;
    }
    item->stopAllActions();
    item->runAction(CCSequence::create(
        CCDelayTime::create(delay), CCScaleTo::create(0.07f, 1.1f), CCScaleTo::create(0.15f, 0.0f), nullptr));
}

// The items pop open in table order, 0.01 s to 0.32 s apart from the first.
void StartMenuLayerBase::openLeftMenu()
{
    for (size_t i = 0; i < std::size(kLeftItems); ++i) {
        runItemOpenAction(m_members[kLeftItems[i]], kLeftDelays[i]);
    }
    m_leftMenuClosed = false;
    AnalyticsPort::shared().logEvent("StartMenu left button", {});
}

// The delays run backwards, so item 4 folds first after 0.01 s and item 0 folds last after 0.32 s.
void StartMenuLayerBase::closeLeftMenu()
{
    for (size_t i = 0; i < std::size(kLeftItems); ++i) {
        runItemCloseAction(m_members[kLeftItems[i]], kLeftDelays[std::size(kLeftItems) - 1 - i]);
    }
    m_leftMenuClosed = true;
}

void StartMenuLayerBase::openRightMenu()
{
    for (size_t i = 0; i < std::size(kRightItems); ++i) {
        runItemOpenAction(m_members[kRightItems[i]], kRightDelays[i]);
    }
    m_rightMenuClosed = false;
    AnalyticsPort::shared().logEvent("StartMenu right button", {});
}

void StartMenuLayerBase::closeRightMenu()
{
    for (size_t i = 0; i < std::size(kRightItems); ++i) {
        runItemCloseAction(m_members[kRightItems[i]], kRightDelays[std::size(kRightItems) - 1 - i]);
    }
    m_rightMenuClosed = true;
}

// At most one side menu stays open: the right one folds before the left one opens or closes.
void StartMenuLayerBase::toggleLeftMenu()
{
    if (!m_rightMenuClosed) {
        closeRightMenu();
    }
    if (m_leftMenuClosed) {
        openLeftMenu();
    } else {
        closeLeftMenu();
    }
}

// The mirror of toggleLeftMenu: the left menu folds first.
void StartMenuLayerBase::toggleRightMenu()
{
    if (!m_leftMenuClosed) {
        closeLeftMenu();
    }
    if (m_rightMenuClosed) {
        openRightMenu();
    } else {
        closeRightMenu();
    }
}

// Closes only a side menu that is open, so closed menus do not replay their fold action.
void StartMenuLayerBase::closeSideMenus()
{
    if (!m_leftMenuClosed) {
        closeLeftMenu();
    }
    if (!m_rightMenuClosed) {
        closeRightMenu();
    }
}

// The back key is ignored while a panel is open over the main menu scene. With no game or no scene
// present, the panel check is skipped.
void StartMenuLayerBase::keyBackClicked()
{
    if (QNGameController::hasSharedGame() && QNGameController::sharedGame()->getScene() && !noPanelOpen()) {
        return;
    }
    // An open side menu is the panel on top: it folds, and the run goes on.
    if (!m_leftMenuClosed || !m_rightMenuClosed) {
        closeSideMenus();
        return;
    }
    ShellPort::shared().purgeSharedObjects();
}
