/*
 * Builds, places and removes the game scene's panels, dialogs and short effects on the scene's
 * root, main and HUD layers. One shared manager serves them all. The score bar, background and
 * five dialog slots are retained through retainInto. The other panel pointers are only recorded by
 * the build slots and are cleared by forgetPanels. Dialogs come from openDialog autoreleased, are
 * held by setDialog and are let go by dismissDialog. Passing effects end through removeByManager,
 * which calls removeHintNode on the shared manager. initWithStage must run first, because the
 * background and the tip layer it adds are what later calls reach.
 */
#include "game/scenes/GameSceneUIMgr.h"

#include <algorithm>
#include <cstdio>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/misc_nodes/CCRenderTexture.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "framework/PlaySessionServices.h"
#include "game/effects/FrameAnimation.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/HudPort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameBackgroundLayer.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/CWeaponTypeSwitchLayer.h"
#include "game/ui/AchievementShareLayer.h"
#include "game/ui/ChestGameLayer.h"
#include "game/ui/CompactUserInfo.h"
#include "game/ui/GameSceneTipLayer.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PanelActions.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ShareImageLayer.h"
#include "game/ui/ShopLayerBase.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/TutorialHintBackLayerBase.h"
#include "game/ui/TutorialHintLayer.h"
#include "game/ui/UserInfoLayerBase.h"

using namespace engine2d;

namespace {

// The player's scene kind in the two-player game, where no level-up shows.
constexpr int kTwoPlayerMode = 3;
// The levels that open the next stages.
constexpr int kStage2Level = 5;
constexpr int kStage3Level = 10;
// The ad event of a player out of coins.
constexpr int kGoldZeroAdEvent = 8;
// Seconds the big-catch banner's background waits after the pop before the chest drops are
// released.
constexpr float kBannerSeconds = 2.0f;
// Seconds the help finger and circle stay before they are removed.
constexpr float kHelpSeconds = 5.0f;
// Touch priority the share panel registers with; it also swallows the touches it claims.
constexpr int kSharePanelPriority = -128;

// Created on the first sharedGameSceneUIMgr call and cleared by purgeSharedGameSceneUIMgr.
GameSceneUIMgr* g_sharedManager = nullptr;

// A sprite of a cached frame by that name, else of the file.
CCSprite* spriteOf(const char* name)
{
    // The frame cache is checked first, so frames from loaded plists win; a name not in the cache
    // is read as a file path.
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) {
        return CCSprite::spriteWithSpriteFrameName(name);
    }
    return CCSprite::spriteWithFile(name);
}

// A number in the level digits, centred on its place.
CCLabelAtlas* levelDigits(int number)
{
    // 16 bytes hold any int's decimal text, which is at most 11 characters with its sign, plus the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    const bool pad = isPad();
    // Each glyph cell is 65×77 on pad and 38×45 on phone, and the atlas starts at '0', so the
    // digits stand in order from 0.
    CCLabelAtlas* label = CCLabelAtlas::labelWithString(text, "ui_level_shuzi.png", pad ? 65 : 38, pad ? 77 : 45, '0');
    if (label) {
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    return label;
}

// The frames "<pattern with 1>" to "<pattern with count>", 0.2 s each; the
// missing ones are left out.
CCAnimation* framesAnimation(const char* pattern, int count)
{
    // For example, ("circle_%04d.png", 5) asks for circle_0001.png to circle_0005.png, which is 1
    // s in all if every frame is found.
    return CCAnimation::animationWithSpriteFrames(numberedFrames(pattern, 1, count), 0.2f);
}

// Takes the node that ran it off the screen; the shared manager outlives
// every scene, so the call never reaches a manager that is gone.
CCCallFuncN* removeByManager()
{
    // Every call builds a new action. sharedGameSceneUIMgr creates the manager if none exists yet.
    return CCCallFuncN::create(
        GameSceneUIMgr::sharedGameSceneUIMgr(), callfuncN_selector(GameSceneUIMgr::removeHintNode));
}

// Keeps the new object and lets go of the old one.
template <typename T> void retainInto(T*& field, T* value)
{
    // The same pointer, nullptr included, leaves every count as it is.
    if (field == value) {
        return;
    }
    // The new value is retained before the old one is released, so a value kept alive only by the
    // old object survives.
    if (value) {
        value->retain();
    }
    if (field) {
        field->release();
    }
    field = value;
}

} // namespace

GameSceneUIMgr::GameSceneUIMgr(GameSceneBase* scene)
    : m_scene(scene)
{
}

// Lets go of every retained field: the score bar, the background and all five dialog slots.
// Unretained panels are left to their parents.
GameSceneUIMgr::~GameSceneUIMgr()
{
    setScoreBar(nullptr);
    setBackground(nullptr);
    // The fields are passed by address, so setDialog nulls each one in place.
    for (TutorialConfirmLayer** dialog : { &m_stage2Dialog, &m_stage3Dialog, &m_enterShopDialog,
             &m_tutorialBeginDialog, &m_tutorialSkipDialog }) {
        setDialog(*dialog, nullptr);
    }
}

GameSceneUIMgr* GameSceneUIMgr::sharedGameSceneUIMgr()
{
    if (!g_sharedManager) {
        g_sharedManager = new GameSceneUIMgr();
    }
    return g_sharedManager;
}

void GameSceneUIMgr::purgeSharedGameSceneUIMgr()
{
    if (g_sharedManager) {
        // Released as a counted object; the next shared call builds a fresh manager.
        g_sharedManager->release();
        g_sharedManager = nullptr;
    }
}

void GameSceneUIMgr::setScoreBar(ScoreBarLayer* bar) { retainInto(m_scoreBar, bar); }
void GameSceneUIMgr::setBackground(GameBackgroundLayer* background) { retainInto(m_background, background); }

// Clears the unretained panel pointers so that later calls do not reach panels that left with an
// old scene. The retained bar and background are also let go.
void GameSceneUIMgr::forgetPanels()
{
    m_chestGameLayer = nullptr;
    m_compactUserInfo = nullptr;
    m_userInfo = nullptr;
    m_backpack = nullptr;
    m_tipLayer = nullptr;
    setScoreBar(nullptr);
    setBackground(nullptr);
}

// All three layer getters return nullptr when no scene is attached, and every caller checks the
// result before adding children.
CCNode* GameSceneUIMgr::root() const { return m_scene ? m_scene->getCCScene() : nullptr; }

CCNode* GameSceneUIMgr::mainLayer() const { return m_scene ? m_scene->getMainLayer() : nullptr; }

CCNode* GameSceneUIMgr::hudLayer() const { return m_scene ? m_scene->getHudLayer() : nullptr; }

void GameSceneUIMgr::initWithStage(int stage)
{
    // The stage is set first, because addBackgroundLayer builds its layer for m_stage.
    m_stage = stage;
    addBackgroundLayer();
    addTipLayer();
}

void GameSceneUIMgr::addBackgroundLayer()
{
    GameBackgroundLayer* background = GameBackgroundLayer::create(m_stage);
    setBackground(background);
    // The background stays retained even when there is no root to show it on.
    if (background && root()) {
        root()->addChild(background, kBackgroundZ, kBackgroundTag);
    }
}

void GameSceneUIMgr::addTipLayer()
{
    // buildTipLayer also records m_tipLayer, which showTip and updateTip use.
    if (CCNode* tips = buildTipLayer(); tips && root()) {
        root()->addChild(tips, kTipLayerZ, kTipLayerTag);
    }
}

void GameSceneUIMgr::addScoreBar()
{
    ScoreBarLayer* bar = ScoreBarLayer::createFromLayout();
    setScoreBar(bar);
    // The bar stays retained even when there is no HUD layer; it is then neither placed nor given
    // the scene.
    if (bar && hudLayer()) {
        bar->setGameScene(m_scene);
        hudLayer()->addChild(bar, kScoreBarZ);
    }
    // The laser's special states do not outlive the scene that set them.
    if (const int laser = getIntegerSetting("UseLaser", 0); laser == 2 || laser == 3) {
        setIntegerSetting("UseLaser", 0);
    }
    if (bar) {
        bar->setMoneyNumber(PlayerActorBase::sharedPlayerActor()->money().intValue());
        bar->setPosition(CCPointZero);
    }
    // buildBackpack hands the backpack m_scoreBar, so the score bar must be built and recorded
    // first.
    if (CCNode* backpack = buildBackpack(); backpack && hudLayer()) {
        hudLayer()->addChild(backpack, kBackpackZ);
    }
}

void GameSceneUIMgr::addUserInfo()
{
    // The earlier panel goes before the new one is read.
    if (CCNode* parent = root()) {
        // The true also cleans up the old panel's actions.
        parent->removeChildByTag(kUserInfoTag, true);
    }
    // Cleared so that the refresh below reaches only a panel built now; buildUserInfo sets it
    // again when it succeeds.
    m_userInfo = nullptr;
    CCNode* info = buildUserInfo();
    if (info && root()) {
        info->setPosition(CCPointZero);
        root()->addChild(info, kUserInfoZ, kUserInfoTag);
    }
    // Play's steps keep the panel up to date, but a stage may open held
    // under the daily board before its first step: the panel shows the
    // player's rank and level from here.
    if (m_userInfo) {
        m_userInfo->refreshLevelAndExp();
    }
}

void GameSceneUIMgr::addChestGameLayer()
{
    if (CCNode* layer = buildChestGameLayer(); layer && root()) {
        root()->addChild(layer, kChestGameLayerZ);
    }
}

// Adds nothing.
void GameSceneUIMgr::addDropItemLayer() { }

void GameSceneUIMgr::addCompactUserInfo()
{
    CCNode* info = buildCompactUserInfo();
    if (!info || !hudLayer()) {
        return;
    }
    hudLayer()->addChild(info, kCompactUserInfoZ);
    const CCPoint leftTop = VisibleRect::leftTop();
    // Placed at the visible top-left corner, moved by −360 in x and by −100 (pad) or −80 (phone)
    // in y.
    info->setPosition(CCPoint(leftTop.x - 360, leftTop.y - (isPad() ? 100 : 80)));
}

void GameSceneUIMgr::showTip()
{
    // Without a tip layer (initWithStage not run) nothing is shown; updateTip below works the same
    // way.
    if (m_tipLayer) {
        m_tipLayer->showTip();
    }
}

void GameSceneUIMgr::updateTip()
{
    if (m_tipLayer) {
        m_tipLayer->updateTip();
    }
}

// Returns the dialog already added to root and autoreleased, or nullptr when there is no root or
// the build fails. With showDelay > 0 the dialog is added at once but its show() runs only after
// that many seconds; with 0 or less it shows at once.
TutorialConfirmLayer* GameSceneUIMgr::openDialog(const char* textKey, const char* confirmCaption,
    SEL_CallFunc confirm, const char* cancelCaption, SEL_CallFunc cancel, CCObject* target, float showDelay)
{
    CCNode* parent = root();
    if (!parent) {
        return nullptr;
    }
    // new gives a count of 1, so a failed init must release the dialog and a successful one must
    // autorelease it.
    auto* dialog = new TutorialConfirmLayer();
    const std::string text = ShellPort::shared().getLocalizedString(textKey);
    if (!dialog->initChoice(text.c_str(), confirmCaption, confirm, cancelCaption, cancel, target)) {
        report("the dialog \"%s\" cannot be built; it is not shown", textKey);
        dialog->release();
        return nullptr;
    }
    parent->addChild(dialog, kDialogZ);
    if (showDelay > 0) {
        dialog->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(showDelay),
            CCCallFunc::create(dialog, callfunc_selector(TutorialConfirmLayer::show))));
    } else {
        dialog->show();
    }
    // Autoreleased after addChild, so the parent's hold keeps it alive; the caller's setDialog
    // adds a second hold.
    dialog->autorelease();
    return dialog;
}

void GameSceneUIMgr::setDialog(TutorialConfirmLayer*& field, TutorialConfirmLayer* dialog)
{
    retainInto(field, dialog);
}

void GameSceneUIMgr::dismissDialog(TutorialConfirmLayer*& field)
{
    if (field) {
        // A dialog already off its parent is not dismissed again, only released.
        if (field->getParent()) {
            field->dismiss();
        }
        setDialog(field, nullptr);
    }
}

void GameSceneUIMgr::showLevelUpPrompt(const CCPoint& point, float riseTime, float holdTime)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // In two-player mode, or without a scene or root, nothing is built and no stage dialog is
    // offered.
    if (player->getGameMode() == kTwoPlayerMode || !m_scene || !root()) {
        return;
    }
    PlaySessionServices::shared().playSoundEffect("sound_LevelUp.mp3");
    m_scene->startCelebration();
    if (CCSprite* panel = CCSprite::spriteWithFile("ui_high_bg.png")) {
        panel->setPosition(point);
        root()->addChild(panel, kLevelUpPanelZ);
        const CCSize size = panel->getContentSize();
        // The title image's name is resolved by the session services before the lookup.
        const std::string title = PlaySessionServices::shared().resolveResourceName("ui_main_LV.png");
        if (CCSprite* text = spriteOf(title.c_str())) {
            // The title is centred on the panel's top edge; the mark sits at 30% and the digits at
            // 65% of the width, both at mid-height.
            text->setPosition(CCPoint(size.width * 0.5f, size.height));
            panel->addChild(text);
        }
        if (CCSprite* mark = spriteOf("ui_main_LV_1.png")) {
            mark->setPosition(CCPoint(size.width * 0.3f, size.height * 0.5f));
            panel->addChild(mark);
        }
        if (CCLabelAtlas* level = levelDigits(player->getLevel())) {
            level->setPosition(CCPoint(size.width * 0.65f, size.height * 0.5f));
            panel->addChild(level);
        }
        // The rise and the fade sequence run together, and the removal ends the fade sequence.
        // With riseTime 3 and holdTime 1, for example, the panel goes at 2.2 s, before the rise
        // ends.
        panel->runAction(CCSpawn::createWithTwoActions(CCMoveBy::create(riseTime, CCPoint(0, 50)),
            static_cast<CCActionInterval*>(CCSequence::create(CCFadeIn::create(0.6f), CCDelayTime::create(holdTime),
                CCFadeOut::create(0.6f), removeByManager(), nullptr))));
    }
    // Each new stage is offered once in the player's lifetime, taken or not.
    if (player->getLevel() == kStage2Level && !getBoolSetting("beAskTurnScene2", false)) {
        // Both buttons call GameSceneBase methods on m_scene rather than on this manager.
        setDialog(m_stage2Dialog,
            openDialog("newscene2", "font_jiesuo_look.png", callfunc_selector(GameSceneBase::goToStage2),
                "font_teach_04.png", callfunc_selector(GameSceneBase::closeNewStagePrompt2), m_scene));
        setBoolSetting("beAskTurnScene2", true);
    } else if (player->getLevel() == kStage3Level && !getBoolSetting("beAskTurnScene3", false)) {
        setDialog(m_stage3Dialog,
            openDialog("newscene3", "font_jiesuo_look.png", callfunc_selector(GameSceneBase::goToStage3),
                "font_teach_04.png", callfunc_selector(GameSceneBase::closeNewStagePrompt3), m_scene));
        setBoolSetting("beAskTurnScene3", true);
    }
}

void GameSceneUIMgr::closeNewStagePrompt2() { dismissDialog(m_stage2Dialog); }

void GameSceneUIMgr::closeNewStagePrompt3() { dismissDialog(m_stage3Dialog); }

void GameSceneUIMgr::showEnterShopPrompt()
{
    // m_shopPromptShown is set here and cleared nowhere in this file, so this manager offers the
    // shop once at most.
    if (!m_scene || m_scene->isTutorial() || m_shopPromptShown) {
        return;
    }
    setDialog(m_enterShopDialog,
        openDialog("EnterShop", "font_teach_03.png", callfunc_selector(GameSceneUIMgr::enterShop),
            "font_teach_04.png", callfunc_selector(GameSceneUIMgr::cancelEnterShop), this));
    m_shopPromptShown = true;
    AdsPort::shared().logAdEvent(kGoldZeroAdEvent);
}

void GameSceneUIMgr::enterShop()
{
    // The shop's sprite frames are loaded before the shop opens over the scene, and the prompt is
    // dismissed after that.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameShopLayer.plist");
    ShopLayerBase::openOver(m_scene, 0);
    dismissDialog(m_enterShopDialog);
}

void GameSceneUIMgr::cancelEnterShop() { dismissDialog(m_enterShopDialog); }

void GameSceneUIMgr::showTutorialBegin()
{
    if (!m_scene) {
        return;
    }
    // Outside the tutorial nothing is asked, and the player is flagged as just done instead.
    if (!m_scene->isTutorial()) {
        PlayerActorBase::sharedPlayerActor()->setTutorialJustDone(true);
        return;
    }
    // Confirm starts the tutorial. Cancel opens the skip question, and the begin dialog stays held
    // until skipTutorial or startTutorial dismisses it.
    setDialog(m_tutorialBeginDialog,
        openDialog("Tutorial Text Begin", "font_teach_01.png", callfunc_selector(GameSceneUIMgr::startTutorial),
            "font_teach_02.png", callfunc_selector(GameSceneUIMgr::showTutorialSkipConfirm), this,
            kTutorialBeginDelay));
}

void GameSceneUIMgr::startTutorial()
{
    // Dismissed first, so even a failed setup leaves no begin dialog behind.
    dismissDialog(m_tutorialBeginDialog);
    if (!m_scene || !mainLayer()) {
        return;
    }
    auto* tutorial = new TutorialSessionController();
    if (!tutorial->setSceneTarget(m_scene, m_scene)) {
        report("the tutorial cannot be set up; the game plays its normal rounds");
        tutorial->release();
        // No tutorial runs yet, so when the scene is still in tutorial mode skipTutorial completes
        // it and starts the main session.
        skipTutorial();
        return;
    }
    auto* panel = new TutorialHintBackLayerBase();
    // If init fails, the panel is neither shown nor given to the tutorial; the release below frees
    // it either way.
    if (panel->initWithText("test")) {
        panel->setAnchorPoint(CCPoint(0.5f, 0.5f));
        panel->setOpacity(0);
        // On the phone right of the coin purse, under the top row of
        // buttons (the text box's column).
        panel->setPosition(isPad() ? CCPoint(535, 642) : CCPoint(TutorialHintLayer::kPhoneBoxX, 248));
        mainLayer()->addChild(panel, kTutorialHintPanelZ);
        tutorial->setHintPanel(panel);
    }
    // Drops the count from new; the main layer's hold keeps an added panel alive.
    panel->release();
    // The order is: run the controller in the scene, then initSteps, then release the local count
    // from new.
    m_scene->runSessionController(tutorial);
    // Both skip points get the same value.
    tutorial->initSteps(kTutorialFingerZ, kTutorialCircleZ, tutorialSkipPoint(), tutorialSkipPoint());
    tutorial->release();
}

CCPoint GameSceneUIMgr::tutorialSkipPoint()
{
    // The skip button's arrow half by the right edge, its word half to the
    // left of it, both over the score bar's Laser button, which stands in
    // that corner too.
    const bool pad = isPad();
    const CCPoint corner = VisibleRect::rightBottom();
    const CCPoint laser = HudPort::shared().laserButtonPoint();
    // (0, 0) is treated as no laser button placed, and fixed corner offsets are used. Otherwise,
    // on a phone with the corner at (480, 0) and the laser at y 100, the point is (450, 142).
    if (laser.x == 0 && laser.y == 0) {
        return pad ? CCPoint(corner.x - 73, corner.y + 110) : CCPoint(corner.x - 45, corner.y + 70);
    }
    return pad ? CCPoint(corner.x - 60, laser.y + 84) : CCPoint(corner.x - 30, laser.y + 42);
}

void GameSceneUIMgr::showTutorialSkipConfirm()
{
    setDialog(m_tutorialSkipDialog,
        openDialog("Tutorial Text Confirm Skip", "font_teach_03.png", callfunc_selector(GameSceneUIMgr::skipTutorial),
            "font_teach_04.png", callfunc_selector(GameSceneUIMgr::cancelTutorialSkip), this));
}

void GameSceneUIMgr::cancelTutorialSkip() { dismissDialog(m_tutorialSkipDialog); }

void GameSceneUIMgr::skipTutorial()
{
    // Asked from within the running tutorial (its back key): it goes to its
    // end, which completes it as below and starts the normal rounds itself.
    if (TutorialSessionController* tutorial = TutorialSessionController::runningIn(m_scene)) {
        dismissDialog(m_tutorialSkipDialog);
        tutorial->skipToEnd();
        return;
    }
    // The tutorial came to its end while its question stood: nothing is
    // left to skip, and the rounds already run.
    if (m_scene && !m_scene->isTutorial()) {
        dismissDialog(m_tutorialSkipDialog);
        return;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // The same end as the running tutorial's skip: marked played, and the
    // award paid once ever.
    TutorialSessionController::completeFor(player);
    if (m_scene) {
        m_scene->showPendingBoard();
        m_scene->startMainSession();
        // The tutorial flag is cleared after the board and the main session have started.
        m_scene->setTutorial(false);
    }
    player->setTutorialJustDone(true);
    dismissDialog(m_tutorialSkipDialog);
    // Both dialogs go, because a skip can come through the begin dialog's cancel path.
    dismissDialog(m_tutorialBeginDialog);
}

void GameSceneUIMgr::showFullScreenTip()
{
    const std::string name = PlaySessionServices::shared().resolveResourceName("quanpingtishi.png");
    CCSprite* tip = CCSprite::spriteWithFile(name.c_str());
    // The sprite is autoreleased, so returning before adding it lets it go.
    if (!tip || !root() || !m_scene) {
        report("the full-screen tip %s cannot be shown", name.c_str());
        return;
    }
    const CCPoint centre = VisibleRect::center();
    tip->setPosition(CCPoint(centre.x, centre.y - 50));
    root()->addChild(tip, kFullScreenTipZ);
    // The rise of 180 over 1.8 s matches the 0.6 + 0.6 + 0.6 fade. After both, the celebration
    // starts and the tip is removed.
    tip->runAction(CCSequence::create(
        CCSpawn::createWithTwoActions(CCMoveBy::create(1.8f, CCPoint(0, 180)),
            static_cast<CCActionInterval*>(CCSequence::create(
                CCFadeIn::create(0.6f), CCDelayTime::create(0.6f), CCFadeOut::create(0.6f), nullptr))),
        CCCallFunc::create(m_scene, callfunc_selector(GameSceneBase::startCelebration)), removeByManager(), nullptr));
}

void GameSceneUIMgr::showCoinEffect(const CCPoint& particlePoint, const CCPoint& labelPoint)
{
    CCNode* parent = root();
    if (!parent) {
        return;
    }
    // A coin burst still on screen is removed, so only one particle system carries this tag.
    parent->removeChildByTag(kCoinParticleTag, true);
    // Textures that no node uses are dropped from the cache before the particle loads its own.
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    if (CCParticleSystemQuad* particle = CCParticleSystemQuad::particleWithFile("addCoin.plist")) {
        particle->setPosition(particlePoint);
        parent->addChild(particle, kCoinEffectZ, kCoinParticleTag);
    }
    if (CCSprite* label = CCSprite::spriteWithFile("+5.png")) {
        label->setPosition(labelPoint);
        parent->addChild(label, kCoinEffectZ);
        // The rise of 48 over 1.05 s matches the three 0.35 s fade steps, and then the label is
        // removed.
        label->runAction(CCSequence::create(
            CCSpawn::createWithTwoActions(CCMoveBy::create(1.05f, CCPoint(0, 48)),
                static_cast<CCActionInterval*>(CCSequence::create(
                    CCFadeIn::create(0.35f), CCDelayTime::create(0.35f), CCFadeOut::create(0.35f), nullptr))),
            removeByManager(), nullptr));
    }
    PlayerActorBase::sharedPlayerActor()->setRefilled(false);
}

void GameSceneUIMgr::showBigCatchBanner(int coins)
{
    // The banner node comes from the scene; each child added to it below uses its tag as its z
    // order too.
    CCSprite* banner = m_scene ? m_scene->getBannerNode() : nullptr;
    if (!banner || !root()) {
        return;
    }
    const std::string texts = PlaySessionServices::shared().resolveResourceName("UI_GameText.plist");
    // The text frames named by the resolved plist are loaded before spriteOf looks up the banner
    // text.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(texts.c_str());
    const CCPoint centre = VisibleRect::center();
    const CCSize visible = VisibleRect::getVisibleRect().size;
    if (CCSprite* background = CCSprite::spriteWithFile("ui_high_bg.png")) {
        background->setPosition(centre);
        banner->addChild(background, kBannerBackgroundTag, kBannerBackgroundTag);
    }
    if (CCSprite* text = spriteOf("ui_high_wenzi.png")) {
        // The text sits 100 (pad) or 60 (phone) above the visible centre.
        text->setPosition(CCPoint(visible.width * 0.5f, visible.height * 0.5f + (isPad() ? 100 : 60)));
        banner->addChild(text, kBannerTextTag, kBannerTextTag);
    }
    if (CCLabelAtlas* amount = levelDigits(coins)) {
        amount->setPosition(centre);
        banner->addChild(amount, kBannerAmountTag, kBannerAmountTag);
    }
    // Starts at scale 0, pops to 1.1 and then to 1.0 over 0.3 s, and then calls
    // onBigCatchBannerShown with the banner.
    banner->setScale(0);
    banner->setAnchorPoint(CCPoint(0.5f, 0.5f));
    banner->setPosition(centre);
    root()->addChild(banner, kBannerZ, kBannerTag);
    banner->runAction(CCSequence::create(CCScaleTo::create(0.2f, 1.1f), CCScaleTo::create(0.1f, 1.0f),
        CCCallFuncN::create(this, callfuncN_selector(GameSceneUIMgr::onBigCatchBannerShown)), nullptr));
}

void GameSceneUIMgr::onBigCatchBannerShown(CCNode* node)
{
    // Without its background the banner would stay for good: it ends now.
    CCNode* background = node ? node->getChildByTag(kBannerBackgroundTag) : nullptr;
    if (!m_scene) {
        return;
    }
    if (!background) {
        m_scene->releaseChestDrops();
        return;
    }
    // The chest drops are released kBannerSeconds (2 s) after the pop.
    background->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kBannerSeconds),
        CCCallFunc::create(m_scene, callfunc_selector(GameSceneBase::releaseChestDrops))));
}

CCSprite* GameSceneUIMgr::makeBlurredBackground(const CCPoint& point)
{
    if (!m_scene) {
        return nullptr;
    }
    char name[32];
    // The stage comes from the background when one is kept, else from m_stage; stage 2, for
    // example, gives "bgblur02_01.png".
    std::snprintf(name, sizeof name, "bgblur0%d_01.png", m_background ? m_background->getStage() : m_stage);
    // Any earlier overlay is removed and forgotten first, so the pause and blurred-background
    // paths never stack two.
    if (CCSprite* old = m_scene->getPauseOverlay()) {
        old->removeFromParentAndCleanup(true);
        m_scene->setPauseOverlay(nullptr);
    }
    CCSprite* blur = CCSprite::spriteWithFile(name);
    if (!blur) {
        report("the blurred backdrop %s is missing; the pause shows the play behind it", name);
        return nullptr;
    }
    m_scene->setPauseOverlay(blur);
    const CCSize visible = VisibleRect::getVisibleRect().size;
    const CCSize size = blur->getContentSize();
    // Scaled to cover the visible area exactly on both axes; a zero size skips the scaling so that
    // nothing is divided by zero.
    if (size.width > 0 && size.height > 0) {
        blur->setScaleX(visible.width / size.width);
        blur->setScaleY(visible.height / size.height);
    }
    blur->runAction(CCFadeIn::create(0.6f));
    blur->setPosition(point);
    return blur;
}

bool GameSceneUIMgr::showPauseMenu(const CCPoint& point)
{
    CCNode* menu = buildPauseMenu();
    if (!menu || !root()) {
        report("the pause menu cannot be built; the game goes on");
        return false;
    }
    // If the blur is missing, the menu still shows over the live play.
    if (CCSprite* blur = makeBlurredBackground(point)) {
        root()->addChild(blur, kPauseBlurZ);
    }
    root()->addChild(menu, kPauseMenuZ, kPauseMenuTag);
    if (GameCtrlBase* game = GameCtrlBase::sharedGameCtrl()) {
        game->setPlayState(GameCtrlBase::kPauseMenuShown);
    }
    const CCSize visible = VisibleRect::getVisibleRect().size;
    // Starts above the screen: with a visible height of 640 and a menu height of 200 it sits at y
    // 420, and runDropInAction is given CCPointZero as its end.
    menu->setPosition(CCPoint(0, visible.height * 0.5f + menu->getContentSize().height * 0.5f));
    runDropInAction(menu, CCPointZero, nullptr, false);
    return true;
}

void GameSceneUIMgr::showBlurredBackground(const CCPoint& point)
{
    if (CCSprite* blur = makeBlurredBackground(point); blur && mainLayer()) {
        mainLayer()->addChild(blur, kBlurInMainLayerZ);
    }
}

bool GameSceneUIMgr::writeSnapshot()
{
    CCDirector* director = CCDirector::sharedDirector();
    CCImage grabbed;
    // Without a scene, or when the screen cannot be read, nothing is written.
    if (!m_scene || !m_scene->grabScreenRect(&grabbed, 0, 0, 0, 0)) {
        report("the screen cannot be read; the snapshot is not saved");
        return false;
    }
    const CCSize points = director->getWinSize();
    const CCRect visible = VisibleRect::getVisibleRect();
    // The larger ratio of window size to visible extent (size plus origin); a window 960 wide over
    // a visible 480 from origin 0 gives 2.
    const float scale = std::max(points.width / (visible.size.width + visible.origin.x),
        points.height / (visible.size.height + visible.origin.y));
    CCRenderTexture* target
        = CCRenderTexture::create(static_cast<int>(points.width), static_cast<int>(points.height));
    if (!target) {
        report("no render texture for the snapshot; it is not saved");
        return false;
    }
    target->setPosition(CCPoint(points.width / 2, points.height / 2));
    CCSprite* logo = CCSprite::spriteWithFile("logo_title.png");
    if (logo) {
        // The logo is placed 10·scale from the right edge and 100·scale up, and is drawn after the
        // scene so that it lies on top.
        logo->setPosition(CCPoint(
            points.width - (logo->getContentSize().width * 0.5f + 10 * scale), 100 * scale));
    }
    target->begin();
    root()->visit();
    if (logo) {
        logo->visit();
    }
    target->end();
    // Written into the app's documents folder under kSnapshotFile.
    const std::string path = AppFolders::documents() + "/" + kSnapshotFile;
    if (!target->saveToFile(path.c_str())) {
        report("the snapshot %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

void GameSceneUIMgr::takeSnapshot()
{
    CCNode* parent = root();
    if (!parent) {
        return;
    }
    // An invisible TutorialConfirmLayer is kept on root under kSnapshotBlockerTag until
    // showShareImage removes it by tag.
    auto* blocker = new TutorialConfirmLayer();
    blocker->setCallbackTarget(this);
    parent->addChild(blocker, kDialogZ, kSnapshotBlockerTag);
    blocker->setVisible(false);
    blocker->autorelease();

    // The default alpha pixel format is saved around writeSnapshot and put back after it, whatever
    // the result.
    const TexturePixelFormat format = CCTexture2D::defaultAlphaPixelFormat();
    // The result is ignored: the flash, sound and event follow even when saving fails.
    writeSnapshot();
    CCTexture2D::setDefaultAlphaPixelFormat(format);

    if (CCSprite* flash = CCSprite::spriteWithFile("mark.png")) {
        const CCSize window = CCDirector::sharedDirector()->getWinSize();
        const CCSize size = flash->getContentSize();
        if (size.width > 0 && size.height > 0) {
            flash->setScaleX(window.width / size.width);
            flash->setScaleY(window.height / size.height);
        }
        flash->setPosition(VisibleRect::center());
        parent->addChild(flash, kSnapshotFlashZ, kSnapshotFlashTag);
        // onSnapshotClosed runs after the 0.5 s fade, and the flash stays until showShareImage
        // removes it by tag.
        flash->runAction(CCSequence::createWithTwoActions(CCFadeOut::create(0.5f),
            CCCallFunc::create(m_scene, callfunc_selector(GameSceneBase::onSnapshotClosed))));
    } else {
        // Without the flash nothing would end the snapshot.
        m_scene->onSnapshotClosed();
    }
    PlaySessionServices::shared().playSoundEffect(kSnapshotSound);
    // The event carries the player's band parameters.
    AnalyticsPort::shared().logEvent("event photo", playerBandParameters(*PlayerActorBase::sharedPlayerActor()));
}

void GameSceneUIMgr::showShareImage()
{
    CCNode* parent = root();
    if (!parent) {
        return;
    }
    // The old share panel is removed first, so at most one carries kSharePanelTag.
    parent->removeChildByTag(kSharePanelTag, true);
    ShareImageLayer* panel = buildSharePanel();
    parent->removeChildByTag(kSnapshotBlockerTag, true);
    if (panel) {
        panel->placeOnScreen(VisibleRect::getVisibleRect(), isPad());
        // The panel claims touches at this priority and swallows them.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(panel, kSharePanelPriority, true);
        parent->addChild(panel, kSharePanelZ, kSharePanelTag);
    }
    // The snapshot's blocker and flash are both gone once the panel is up.
    parent->removeChildByTag(kSnapshotFlashTag, true);
}

void GameSceneUIMgr::showHelpAnimation()
{
    CCNode* parent = root();
    if (!parent) {
        return;
    }
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("help_ui.plist");
    const bool pad = isPad();
    CCSprite* finger = CCSprite::spriteWithSpriteFrameName("finger_0001.png");
    CCSprite* circle = CCSprite::spriteWithSpriteFrameName("circle_0001.png");
    // Both frames come from help_ui.plist; if either is missing, neither sprite is added.
    if (!finger || !circle) {
        report("the help animation's frames are missing; it is not shown");
        return;
    }
    finger->setFlipX(true);
    // Fixed positions: 696, −5 on pad and 337, −3 on phone for the finger, with the circle placed
    // near it.
    finger->setPosition(pad ? CCPoint(696, -5) : CCPoint(337, -3));
    parent->addChild(finger, kHelpFingerZ);
    finger->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(CCShow::create(),
        CCAnimate::create(framesAnimation("finger_%04d.png", 2)), CCDelayTime::create(0.8f), CCHide::create(),
        CCDelayTime::create(0.5f), nullptr))));
    circle->setPosition(pad ? CCPoint(665, 25) : CCPoint(322.5f, 14.5f));
    parent->addChild(circle, kHelpCircleZ);
    circle->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
        CCDelayTime::create(0.2f), CCShow::create(), CCAnimate::create(framesAnimation("circle_%04d.png", 5)),
        CCHide::create(), CCDelayTime::create(0.5f), nullptr))));
    // The hint repeats for ever; a second action ends it.
    for (CCSprite* sprite : { finger, circle }) {
        // After 5 s both sprites are removed, which also stops their endless actions.
        sprite->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kHelpSeconds), removeByManager()));
    }
}

void GameSceneUIMgr::removeHintNode(CCNode* node)
{
    if (node) {
        // The true also stops the node's actions.
        node->removeFromParentAndCleanup(true);
    }
}

// Slots.

CCNode* GameSceneUIMgr::buildBackpack()
{
    // The backpack gets the current m_scoreBar, which is nullptr when no score bar has been built.
    m_backpack = CPlayerBackpack::create(m_scoreBar);
    return m_backpack;
}

CCNode* GameSceneUIMgr::buildWeaponTypeSwitch() { return CWeaponTypeSwitchLayer::create(); }

CCNode* GameSceneUIMgr::buildChestGameLayer()
{
    m_chestGameLayer = ChestGameLayer::create();
    if (m_chestGameLayer) {
        m_chestGameLayer->setGameScene(m_scene);
    }
    return m_chestGameLayer;
}

CCNode* GameSceneUIMgr::buildPauseMenu()
{
    PauseMenuLayerBase* menu = PauseMenuLayerBase::createFromLayout(PauseMenuLayerBase::kLayoutFile);
    if (menu) {
        menu->setGameScene(m_scene);
    }
    return menu;
}

CCNode* GameSceneUIMgr::buildOptionsLayer()
{
    // In play the panel goes without the main menu's part; the pause menu
    // that opens it sets itself as the return menu.
    OptionsLayerBase* options = OptionsLayerBase::createFromLayout();
    if (options) {
        // Takes out the main menu's part of the panel for use in play.
        options->removeChild802();
    }
    return options;
}

CCNode* GameSceneUIMgr::buildUserInfo()
{
    m_userInfo = UserInfoLayerBase::createFromLayout();
    if (m_userInfo) {
        m_userInfo->setGameScene(m_scene);
    }
    return m_userInfo;
}

CCNode* GameSceneUIMgr::buildCompactUserInfo()
{
    m_compactUserInfo = CompactUserInfo::create();
    return m_compactUserInfo;
}

CCNode* GameSceneUIMgr::buildTipLayer()
{
    m_tipLayer = GameSceneTipLayer::create();
    return m_tipLayer;
}

// The true is passed with the index to the card's create.
CCNode* GameSceneUIMgr::buildAchievementCard(int index) { return AchievementShareLayer::create(index, true); }

ShareImageLayer* GameSceneUIMgr::buildSharePanel() { return ShareImageLayer::createFromLayout(); }
