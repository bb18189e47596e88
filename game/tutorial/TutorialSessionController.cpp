/*
 * Runs the tutorial as a queue of numbered steps. runStep pops the head and performStep sets up
 * that step's fish group, text box, hints, catch mode and skip target. A step moves on after a
 * delay (runStepAfter), when its text box closes (onTextClosed), or when tick sees that the fish
 * are gone or the laser target was caught. During the tutorial, tick does the collision work: it
 * updates bullets, nets and fish, and netCatchMode decides which nets catch. Skips go through
 * jumpToStep to m_skipTarget. When the queue runs dry, finish is polled until the weapons stop
 * switching. The player record is saved at the start, reloaded by complete, and the old laser
 * charge is restored when the tutorial ends.
 */
#include "game/tutorial/TutorialSessionController.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNSceneWithSessionController.h"
#include "game/ActorGroups.h"
#include "game/ObjectTimers.h"
#include "game/actors/FishNetActorBase.h"
#include "game/effects/FrameAnimation.h"
#include "game/fish/BaseFishActor.h"
#include "game/fish/FishGroup.h"
#include "game/fish/SharkActor.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/HudPort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameSceneBase.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/BackKeyLayer.h"
#include "game/ui/StaticGameUI.h"
#include "game/ui/TutorialHintBackLayerBase.h"
#include "game/ui/TutorialHintLayer.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponCannonBase.h"
#include "game/weapons/WeaponManager.h"

using namespace engine2d;

namespace {

constexpr const char* kNetSound = "bgm_net.mp3";
constexpr const char* kLaserWaitText = "Tutorial Text Step 5.2";
constexpr float kHintFrameSeconds = 0.2f;
constexpr float kPollSeconds = 0.1f;
// A fish that passes this far left of the centre in the shark chapter
// stops the others.
constexpr float kStopLineOffset = 20.0f;
// The steps' successors and the chapters' ends.
constexpr int kLaserStep = 17;
constexpr int kDroppedStep = 18;
constexpr int kLaserWaitStep = 19;
constexpr int kLastTextStep = 20;
// Step 23 puts up the closing board and completes the tutorial; step 24 hides the instruction
// panel and ignores touches; step 25 takes the board down.
constexpr int kEndPanelStep = 23;
constexpr int kBoardStep = 24;
constexpr int kLastStep = 25;
// Cannon levels 8 and 9 count as the special weapons.
constexpr int kLaserLevel = 8;
constexpr int kStormLevel = 9;
// The cannon level granted at step 11 and restored at the end whenever the laser charge is below
// full.
constexpr int kStrongCannonLevel = 7;
// The demo prizes of the chapters' ends, each shared over this many pop-ups.
constexpr int kPrizePopUps = 3;
constexpr int kFirstChaptersPrize = 10;
constexpr int kStrongCannonChaptersPrize = 20;
constexpr int kEndPrize = 40;

bool isSpecialWeaponLevel(int level) { return level == kLaserLevel || level == kStormLevel; }

// Retains the new sprite before releasing the old one, so passing the sprite already held never
// drops its count to zero in between.
void setRetained(CCSprite*& field, CCSprite* sprite)
{
    if (sprite) {
        sprite->retain();
    }
    if (field) {
        field->release();
    }
    field = sprite;
}

std::string localized(const char* key) { return ShellPort::shared().getLocalizedString(key); }

std::string resolved(const char* name) { return PlaySessionServices::shared().resolveResourceName(name); }

// One second of fade-in and one of fade-out, repeated; each call makes a new action, because each
// node needs its own.
CCActionInterval* blinkForever()
{
    return CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::create(CCFadeIn::create(1.0f), CCFadeOut::create(1.0f), nullptr)));
}

// Each frame lasts 0.2 s, so the finger's frames 1–2 take 0.4 s and the circle's frames 1–5 take
// 1.0 s.
CCAnimate* animateFrames(const char* pattern, int first, int last)
{
    return CCAnimate::create(CCAnimation::animationWithSpriteFrames(numberedFrames(pattern, first, last), kHintFrameSeconds));
}

} // namespace

TutorialSessionController::TutorialSessionController() = default;

// Cancels the timers first so that no scheduled callback reaches a destroyed controller, then
// releases the three retained nodes by setting them to null.
TutorialSessionController::~TutorialSessionController()
{
    ObjectTimers::cancelAll(this);
    setCircleHint(nullptr);
    setFingerHint(nullptr);
    setHintPanel(nullptr);
}

bool TutorialSessionController::init()
{
    if (!CCSessionController::init()) {
        return false;
    }
    m_laserWaitShown = false;
    return true;
}

bool TutorialSessionController::setSceneTarget(CCSesstionControllerDelegate* delegate, GameSceneBase* scene)
{
    // The scene is kept apart from the base's owner, which stays empty.
    if (!initWithDelegate(delegate, nullptr)) {
        return false;
    }
    m_scene = scene;
    return true;
}

void TutorialSessionController::setCircleHint(CCSprite* hint) { setRetained(m_circleHint, hint); }

void TutorialSessionController::setFingerHint(CCSprite* hint) { setRetained(m_fingerHint, hint); }

void TutorialSessionController::setHintPanel(TutorialHintBackLayerBase* panel)
{
    if (panel) {
        panel->retain();
    }
    if (m_hintPanel) {
        m_hintPanel->release();
    }
    m_hintPanel = panel;
}

// Null without a scene; every caller checks it before adding or looking up children.
CCNode* TutorialSessionController::root() const { return m_scene ? m_scene->getCCScene() : nullptr; }

PlayerActorBase* TutorialSessionController::player() const { return PlayerActorBase::sharedPlayerActor(); }

WeaponBase* TutorialSessionController::currentWeapon() const
{
    WeaponManager* weapons = m_scene ? m_scene->getWeaponManager() : nullptr;
    return weapons ? weapons->getCurrentWeapon() : nullptr;
}

int TutorialSessionController::currentWeaponLevel() const
{
    WeaponBase* weapon = currentWeapon();
    return weapon ? weapon->getLevel() : 0;
}

// The laser energy unit times the stage's coin multiplier; a unit of 100 with multiplier 2 gives
// 200, and the multiplier is 1 without a scene.
int TutorialSessionController::fullLaserCharge() const
{
    const int multiplier = m_scene ? m_scene->getStageCoinMultiplier() : 1;
    return GameSetting::sharedGameSetting()->getLaserEnergyUnit() * multiplier;
}

// Needs setSceneTarget first, since root() and the weapons come from m_scene. It refills the queue
// with every step from 0 up to kStepCount − 1 and starts step 0 at once.
void TutorialSessionController::initSteps(
    int fingerZ, int circleZ, const CCPoint& skipPoint, const CCPoint& secondSkipPoint)
{
    // Read once here; giveDemoPrize shows prizes only while it is false, and complete sets it.
    m_awardReceived = getBoolSetting("TutorialAwardReceived", false);
    m_fishFrozen = false;
    m_catchMode = kOwnRoll;
    m_targetCaught = false;
    m_textShowing = false;
    m_stepQueue.clear();
    for (int step = 0; step < kStepCount; ++step) {
        m_stepQueue.push_back(step);
    }

    CCNode* parent = root();
    setFingerHint(CCSprite::spriteWithSpriteFrameName("finger_0001.png"));
    setCircleHint(CCSprite::spriteWithSpriteFrameName("circle_0001.png"));
    // A hint is added to the scene only when both the hint and the root exist; either way the
    // setter holds its own reference.
    for (auto [hint, z] : { std::pair { m_fingerHint, fingerZ }, std::pair { m_circleHint, circleZ } }) {
        if (hint && parent) {
            hint->setVisible(false);
            parent->addChild(hint, z);
        }
    }

    const SEL_MenuHandler skip = menu_selector(TutorialSessionController::onSkip);
    CCMenuItemImage* first = CCMenuItemImage::create(resolved("ui_skip_1.png").c_str(), nullptr, this, skip);
    CCMenuItemImage* third = CCMenuItemImage::create(resolved("ui_skip_3.png").c_str(), nullptr, this, skip);
    CCMenuItemImage* second = CCMenuItemImage::create("ui_skip_2.png", nullptr, this, skip);
    CCArray* items = CCArray::create();
    if (first) {
        first->setTag(kSkipItemTag);
        first->setPosition(skipPoint);
        // The skip items start invisible, and blinkForever then fades them in and out.
        first->setOpacity(0);
        items->addObject(first);
    }
    if (third) {
        // The third item sits one first-item width left of skipPoint; with a width of 60 at x 900,
        // it sits at x 840.
        const float width = first ? first->getContentSize().width : 0.0f;
        third->setTag(kSkipItemTag);
        third->setPosition(CCPoint(skipPoint.x - width, skipPoint.y));
        third->setOpacity(0);
        items->addObject(third);
    }
    if (second) {
        second->setTag(kSecondSkipItemTag);
        second->setPosition(secondSkipPoint);
        // Hidden until swapSkipButton shows it when the closing board comes up.
        second->setVisible(false);
        items->addObject(second);
    }
    for (unsigned int i = 0; i < items->count(); ++i) {
        static_cast<CCNode*>(items->objectAtIndex(i))->runAction(blinkForever());
    }
    // Only the scene holds the menu; finish removes it by kSkipMenuTag and clears this pointer.
    m_skipMenu = CCMenu::createWithArray(items);
    m_skipMenu->setPosition(CCPointZero);
    if (parent) {
        parent->addChild(m_skipMenu, kSkipMenuZ, kSkipMenuTag);
    }
    // Play is not paused during the tutorial, so the score bar would take
    // the key and leave the stage: the tutorial holds it from now on, under
    // the boxes and the board it shows later.
    removeKeyLayer();
    m_keyLayer = BackKeyLayer::create(this, menu_selector(TutorialSessionController::onBackKey));
    // A key layer that cannot be placed in the scene is not kept.
    if (m_keyLayer && parent) {
        parent->addChild(m_keyLayer, kSkipMenuZ);
    } else {
        m_keyLayer = nullptr;
    }
    // A skip during the first chapter goes to step 3, the start of the second.
    m_skipTarget = 3;

    PlayerActorBase* p = player();
    p->setTutorialPlayed(false);
    p->setLaserCharge(0);
    runStep();
}

void TutorialSessionController::update(float dt)
{
    if (isStarted()) {
        // tick replaces the normal play checks only while the controller is started.
        tick(dt);
    }
}

void TutorialSessionController::notifyWillStart()
{
    PlayerActorBase* p = player();
    // The real laser charge is set aside in "OldLaserNum"; complete, finish and notifyWillStop put
    // it back.
    setIntegerSetting("OldLaserNum", p->laserCharge().intValue());
    setIntegerSetting("UseLaser", 0);
    p->setLaserCharge(0);
    // The record is saved once as it stands, marked played: during the
    // tutorial it is not saved at all, and the end reloads it.
    p->setTutorialPlayed(true);
    p->savePlayerRecord();
    p->setTutorialPlayed(false);
    CCSessionController::notifyWillStart();
}

void TutorialSessionController::notifyWillStop()
{
    // The timers go first, so no step, fill or poll callback fires during the teardown below.
    ObjectTimers::cancelAll(this);
    removeLaserEffect();
    PlayerActorBase* p = player();
    p->setLaserCharge(getIntegerSetting("OldLaserNum", 0));
    WeaponManager* weapons = m_scene ? m_scene->getWeaponManager() : nullptr;
    // The cannon is forced to level 7 only when the restored charge is short of a full laser; with
    // a unit of 100 and multiplier 2, a charge of 150 qualifies.
    if (p->laserCharge().intValue() < fullLaserCharge() && weapons) {
        p->setCannonLevel(kStrongCannonLevel);
        weapons->setSwitchingToSpecial(false);
        weapons->setRestoringCannon(false);
        weapons->setSwitching(false);
        weapons->setWeaponVisible(true);
    }
    hideHints();
    removeKeyLayer();
    p->setTutorialPlayed(true);
    CCSessionController::notifyWillStop();
    p->setInTutorial(false);
}

CCPoint TutorialSessionController::levelButtonPoint() const
{
    // The button that raises the level, wherever the cannon stands on this
    // device.
    auto* cannon = dynamic_cast<WeaponCannonBase*>(currentWeapon());
    CCNode* plus = cannon ? cannon->getPlusButton() : nullptr;
    if (plus && plus->getParent()) {
        return plus->getParent()->convertToWorldSpace(plus->getPosition());
    }
    const CCPoint bottom = VisibleRect::bottom();
    // Fallback offsets from the bottom centre when the cannon has no plus button: (65, 22) on a
    // pad and (32, 13) otherwise.
    return isPad() ? CCPoint(bottom.x + 65, bottom.y + 22) : CCPoint(bottom.x + 32, bottom.y + 13);
}

void TutorialSessionController::runStepAfter(float seconds)
{
    // Cancels any pending run first, so at most one delayed runStep is waiting and the latest
    // delay wins.
    ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::runStep));
    ObjectTimers::runOnce(this, schedule_selector(TutorialSessionController::runStep), seconds);
}

void TutorialSessionController::runStep(float)
{
    ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::runStep));
    if (m_stepQueue.empty()) {
        return;
    }
    const int step = m_stepQueue.front();
    m_stepQueue.pop_front();
    m_currentStep = step;
    // m_inStep23 pauses fillLaser while the closing board is up.
    m_inStep23 = step == kEndPanelStep;
    performStep(step);
    // Once the last step has run, finish is polled every 0.1 s; a queue emptied after the
    // controller stopped schedules nothing.
    if (m_stepQueue.empty() && isStarted()) {
        ObjectTimers::runEvery(this, schedule_selector(TutorialSessionController::finish), kPollSeconds);
    }
}

void TutorialSessionController::performStep(int step)
{
    // Chapters begin at steps 0, 3, 8, 11, 14 and 23, the values that m_skipTarget takes. The play
    // steps 2, 7, 10 and 13 end in tick once no fish are alive.
    switch (step) {
    case 0:
        player()->setInTutorial(true);
        dropSpecialWeapon();
        if (m_hintPanel) {
            m_hintPanel->setOpacity(0);
        }
        centredGroup(21);
        // Fish are never caught while the opening group swims in; step 2 makes every net hit
        // catch.
        m_catchMode = kNeverCaught;
        runStepAfter(1.0f);
        break;
    case 1:
        showTextBox("Tutorial Text Step 1", callfunc_selector(TutorialSessionController::onTextClosed));
        m_fishFrozen = true;
        break;
    case 2:
        m_catchMode = kAlwaysCaught;
        showInstruction("Tutorial Text Step 1");
        break;
    case 3:
        giveDemoPrize(kFirstChaptersPrize);
        m_skipTarget = 8;
        m_catchMode = kNeverCaught;
        centredGroup(22);
        fadeOutInstruction();
        runStepAfter(1.0f);
        break;
    case 4:
        showTextBox("Tutorial Text Step 2.1", callfunc_selector(TutorialSessionController::onTextClosed));
        m_fishFrozen = true;
        break;
    case 5:
        m_catchMode = kAlwaysCaught;
        showInstruction("Tutorial Text Step 2.1");
        // Five seconds in, onCheckFish picks step 6, 7 or 8 from the fish left and the cannon
        // level.
        ObjectTimers::runOnce(this, schedule_selector(TutorialSessionController::onCheckFish), 5.0f);
        break;
    case 6:
        showHintsAt(levelButtonPoint());
        showTextBox("Tutorial Text Step 2.2", callfunc_selector(TutorialSessionController::onTextClosed));
        m_fishFrozen = true;
        fadeOutInstruction();
        break;
    case 7:
        m_catchMode = kNeverCaught;
        showInstruction("Tutorial Text Step 2.2");
        break;
    case 8:
        hideHints();
        giveDemoPrize(kFirstChaptersPrize);
        m_skipTarget = 11;
        rightGroup(23);
        // Reset so that the shark chapter's stop line can trip again.
        m_fishStopped = false;
        m_catchMode = kNeverCaught;
        fadeOutInstruction();
        runStepAfter(6.5f);
        break;
    case 9:
        showTextBox("Tutorial Text Step 3", callfunc_selector(TutorialSessionController::onTextClosed));
        m_fishFrozen = true;
        m_catchMode = kNeverCaught;
        break;
    case 10:
        showInstruction("Tutorial Text Step 3");
        break;
    case 11:
        giveDemoPrize(kStrongCannonChaptersPrize);
        giveStrongCannon();
        m_skipTarget = 14;
        m_catchMode = kNeverCaught;
        rightGroup(24);
        fadeOutInstruction();
        runStepAfter(5.0f);
        break;
    case 12:
        m_skipTarget = 14;
        showTextBox("Tutorial Text Step 4", callfunc_selector(TutorialSessionController::onTextClosed));
        m_fishFrozen = true;
        m_catchMode = kNeverCaught;
        break;
    case 13:
        m_catchMode = kAlwaysCaught;
        showInstruction("Tutorial Text Step 4");
        break;
    case 14:
        giveDemoPrize(kStrongCannonChaptersPrize);
        m_skipTarget = kEndPanelStep;
        m_catchMode = kNeverCaught;
        rightGroup(25);
        fadeOutInstruction();
        runStepAfter(5.0f);
        break;
    case 15:
        showTextBox("Tutorial Text Step 5.1", callfunc_selector(TutorialSessionController::onTextClosed));
        m_fishFrozen = true;
        m_catchMode = kNeverCaught;
        // Filling starts while the text box is still open, so the laser is charged by the time it
        // is usable.
        m_laserFilling = true;
        ObjectTimers::runEvery(this, schedule_selector(TutorialSessionController::fillLaser), kPollSeconds);
        break;
    case 16:
        m_catchMode = kOwnRoll;
        // The laser's wait step only comes when the first shot is spent.
        m_stepQueue.erase(std::remove(m_stepQueue.begin(), m_stepQueue.end(), kDroppedStep), m_stepQueue.end());
        jumpToStep(kLaserStep, false);
        showInstruction("Tutorial Text Step 5.1");
        break;
    case kLaserStep:
        showHintsAt(HudPort::shared().laserButtonPoint());
        m_catchMode = kOwnRoll;
        break;
    case kLaserWaitStep:
        m_catchMode = kOwnRoll;
        // Filling starts now, and again after 3 s through startLaserFill, which also clears the
        // wait-box flag.
        ObjectTimers::runEvery(this, schedule_selector(TutorialSessionController::fillLaser), kPollSeconds);
        ObjectTimers::runOnce(this, schedule_selector(TutorialSessionController::startLaserFill), 3.0f);
        fadeOutInstruction();
        break;
    case kLastTextStep:
        hideHints();
        // pollAwaitedPanel opens the step 5.3 text once no node tagged kAwaitedPanelTag is left;
        // closing that text runs step 21.
        ObjectTimers::runEvery(
            this, schedule_selector(TutorialSessionController::pollAwaitedPanel), kPollSeconds, 5.0f);
        break;
    case 21:
    case 22:
        // Steps 21 and 22 only pass on, 0.1 s apart, leading to the closing board.
        runStepAfter(kPollSeconds);
        break;
    case kEndPanelStep:
        m_skipTarget = kLastStep;
        giveDemoPrize(kEndPrize);
        // The board tells the player the tutorial is done, and the coins
        // show its award: both are kept from here, whenever the run ends.
        complete();
        hideHints();
        m_textShowing = true;
        showEndPanel();
        // Step 24 follows in 3 s; step 25 then comes only from onSkip, which the board's button
        // and back key call with m_skipTarget at 25.
        runStepAfter(3.0f);
        break;
    case kBoardStep:
        if (m_hintPanel) {
            m_hintPanel->setVisible(false);
        }
        break;
    case kLastStep:
        m_textShowing = false;
        if (m_scene) {
            m_scene->setTouchFireEnabled(true);
        }
        if (m_endPanel) {
            m_endPanel->removeFromParentAndCleanup(true);
            m_endPanel = nullptr;
        }
        // A laser or storm still held at the end is retired, along with its effect.
        if (isSpecialWeaponLevel(player()->getCannonLevel())) {
            removeLaserEffect();
            if (WeaponManager* weapons = m_scene ? m_scene->getWeaponManager() : nullptr) {
                weapons->setStoredCannon(nullptr);
                weapons->retireSpecialWeapon();
            }
        }
        break;
    default:
        break;
    }
}

void TutorialSessionController::showTextBox(const char* textKey, SEL_CallFunc onClose)
{
    if (m_scene) {
        // Touch fire stays off until onTextClosed or onLaserWaitTextClosed turns it back on.
        m_scene->setTouchFireEnabled(false);
    }
    m_textShowing = true;
    CCNode* parent = root();
    const std::string text = localized(textKey);
    TutorialHintLayer* box = TutorialHintLayer::create(text.c_str(), this, onClose);
    if (!box || !parent) {
        return;
    }
    box->setVisible(false);
    // Placed under kTextBoxTag, where onTouchEvent and removeTextBox look for it.
    parent->addChild(box, kTextBoxZ, kTextBoxTag);
    box->setVisible(true);
}

void TutorialSessionController::giveDemoPrize(int coins)
{
    // Only the first tutorial pays; the record is reloaded at the end, so
    // these coins are a show of what a catch pays, not money kept.
    if (m_awardReceived || coins < 1 || !m_scene) {
        return;
    }
    // The coins are split over kPrizePopUps pop-ups; 10 coins show as 3 pop-ups.
    StaticGameUI::showPrizeNumbers(coins, kPrizePopUps, m_scene);
    StaticGameUI::addGoldPrizeCoins(coins, kPrizePopUps, m_scene);
}

void TutorialSessionController::onTextClosed()
{
    if (m_scene) {
        m_scene->setTouchFireEnabled(true);
    }
    m_textShowing = false;
    // The fish stood still only while the text was read.
    m_fishFrozen = false;
    runStep();
    m_inStep23 = false;
}

void TutorialSessionController::showInstruction(const char* textKey)
{
    if (m_hintPanel) {
        m_hintPanel->setText(localized(textKey).c_str());
        m_hintPanel->fadeIn();
    }
}

void TutorialSessionController::fadeOutInstruction()
{
    if (m_hintPanel) {
        m_hintPanel->fadeOut();
    }
}

void TutorialSessionController::centredGroup(int track)
{
    FishGroup* groups = FishGroup::sharedFishGroup();
    // The entry point is set before the group is created, since the creation call follows it.
    groups->setEntryPoint(VisibleRect::center());
    groups->createCentredGroup(track);
}

void TutorialSessionController::rightGroup(int track)
{
    FishGroup* groups = FishGroup::sharedFishGroup();
    groups->setEntryPoint(VisibleRect::right());
    groups->createTrackGroup(track);
}

void TutorialSessionController::removeLaserEffect()
{
    CCNode* parent = root();
    // Loops because more than one node may carry the tag; it ends when none is left under the
    // root, or at once without a root.
    while (CCNode* effect = parent ? parent->getChildByTag(kLaserEffectTag) : nullptr) {
        effect->stopAllActions();
        parent->removeChild(effect, true);
    }
}

void TutorialSessionController::dropSpecialWeapon()
{
    WeaponManager* weapons = m_scene ? m_scene->getWeaponManager() : nullptr;
    // Acts only when a laser or storm is held or a weapon switch is under way; the player then
    // starts on the level 1 cannon with every switching flag cleared.
    if (!weapons || !(isSpecialWeaponLevel(player()->getCannonLevel()) || weapons->isSwitching())) {
        return;
    }
    player()->setLaserCharge(0);
    removeLaserEffect();
    player()->setCannonLevel(1);
    weapons->changeCannon(1);
    weapons->setSwitchingToSpecial(false);
    weapons->setRestoringCannon(false);
    weapons->setSwitching(false);
    weapons->setWeaponVisible(true);
    weapons->setLevelButtonsEnabled(true);
}

void TutorialSessionController::giveStrongCannon()
{
    WeaponManager* weapons = m_scene ? m_scene->getWeaponManager() : nullptr;
    PlayerActorBase* p = player();
    if (!weapons) {
        return;
    }
    // While a special weapon is out, the level is set to 7 and the weapon retired, so the cannon
    // comes back at level 7 instead of being changed directly.
    if (isSpecialWeaponLevel(currentWeaponLevel())) {
        // The cannon comes back as the special weapon retires.
        removeLaserEffect();
        p->setCannonLevel(kStrongCannonLevel);
        weapons->retireSpecialWeapon();
        return;
    }
    p->releaseFreeCannon(currentWeaponLevel());
    p->setCannonLevel(kStrongCannonLevel);
    weapons->changeCannon(kStrongCannonLevel);
}

void TutorialSessionController::removeKeyLayer()
{
    if (m_keyLayer) {
        m_keyLayer->removeFromParentAndCleanup(true);
        m_keyLayer = nullptr;
    }
}

void TutorialSessionController::removeTextBox()
{
    if (CCNode* parent = root()) {
        parent->removeChildByTag(kTextBoxTag, true);
    }
}

// Pops queue heads below the target, then runs the target if it is at the head. If the head has
// already passed the target, it returns without running anything. Example: with 4…25 queued and
// target 8, steps 4–7 are dropped and 8 runs; with target 18 after it was erased, the head 19
// stops the loop.
void TutorialSessionController::jumpToStep(int target, bool cleanup)
{
    if (cleanup) {
        // A chapter's own checks belong to the steps left, and so does its
        // instruction: the next chapter starts without it.
        ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::onCheckFish));
        ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::pollAwaitedPanel));
        if (m_hintPanel) {
            m_hintPanel->putAway();
        }
    }
    while (!m_stepQueue.empty()) {
        // With cleanup, the text box and all actors are cleared before each head is looked at, so
        // the target starts on an empty stage.
        if (cleanup) {
            removeTextBox();
            if (m_scene) {
                m_scene->removeAllActors();
            }
            m_textShowing = false;
            m_fishFrozen = false;
        }
        ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::runStep));
        const int head = m_stepQueue.front();
        if (head == target) {
            runStep();
            return;
        }
        if (head > target) {
            return;
        }
        m_stepQueue.pop_front();
    }
}

void TutorialSessionController::onSkip(CCObject*)
{
    // Skips are ignored while the scene is paused; the same handler serves the skip items, the
    // board's button and the board's back key.
    if (!m_scene || m_scene->isPaused()) {
        return;
    }
    m_scene->setTouchFireEnabled(true);
    jumpToStep(m_skipTarget, true);
}

void TutorialSessionController::onBackKey(CCObject*)
{
    // Only asks for confirmation while the tutorial runs with steps left; once the queue is empty,
    // the back key does nothing here.
    if (!m_scene || !isStarted() || m_stepQueue.empty()) {
        return;
    }
    if (GameSceneUIMgr* ui = m_scene->getUIMgr()) {
        ui->showTutorialSkipConfirm();
    }
}

void TutorialSessionController::skipToEnd()
{
    if (!m_scene || !isStarted() || m_stepQueue.empty()) {
        return;
    }
    m_scene->setTouchFireEnabled(true);
    // Jumps over step 23, so complete runs from finish instead.
    jumpToStep(kLastStep, true);
}

TutorialSessionController* TutorialSessionController::runningIn(QNSceneWithSessionController* scene)
{
    if (!scene) {
        return nullptr;
    }
    // Running controllers are searched before added ones, and the first started tutorial found is
    // returned.
    for (CCArray* list : { scene->getRunningControllers(), scene->getAddedControllers() }) {
        for (unsigned int i = 0; list && i < list->count(); ++i) {
            auto* tutorial = dynamic_cast<TutorialSessionController*>(list->objectAtIndex(i));
            if (tutorial && tutorial->isStarted()) {
                return tutorial;
            }
        }
    }
    return nullptr;
}

void TutorialSessionController::onTouchEvent(QNControl* control, CCPoint point)
{
    // While the board is up, touches are dropped entirely, before the base sees them.
    if (m_currentStep == kBoardStep) {
        return;
    }
    CCSessionController::onTouchEvent(control, point);
    CCNode* parent = root();
    auto* box = parent ? dynamic_cast<TutorialHintLayer*>(parent->getChildByTag(kTextBoxTag)) : nullptr;
    // Any touch closes a text box that allows closing, which goes through its close callback.
    if (box && box->isClosable()) {
        box->close();
    }
}

void TutorialSessionController::onCheckFish(float)
{
    // A one-shot: it cancels itself so that it runs once per scheduling.
    ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::onCheckFish));
    CCArray* fish = m_scene ? m_scene->objectsInGroup(ActorGroups::kFish) : nullptr;
    bool alive = false;
    for (unsigned int i = 0; fish && i < fish->count() && !alive; ++i) {
        auto* one = dynamic_cast<BaseFishActor*>(fish->objectAtIndex(i));
        alive = one && one->isAlive();
    }
    // No fish alive skips to the next chapter (8); a cannon below level 4 runs step 6 and its
    // level-button hint; otherwise step 6 is popped and step 7 runs.
    if (!alive) {
        jumpToStep(8, false);
    } else if (currentWeaponLevel() < 4) {
        runStep();
    } else {
        jumpToStep(7, false);
    }
}

int TutorialSessionController::netCatchMode(int step, int catchMode, int netLevel, bool shark)
{
    switch (step) {
    case 5:
    case 7:
        // The level-up chapter: only a raised cannon's net catches.
        return netLevel > 3 ? kAlwaysCaught : kNeverCaught;
    case 10:
        // The shark is for the laser.
        return shark ? kNeverCaught : kAlwaysCaught;
    case 13:
        // A net of level 7 or higher always catches here; weaker nets use the fish's own
        // collision.
        return netLevel > 6 ? kAlwaysCaught : kOwnRoll;
    default:
        return catchMode;
    }
}

bool TutorialSessionController::judgeNetHit(BaseFishActor* fish, FishNetActorBase* net)
{
    switch (netCatchMode(m_currentStep, m_catchMode, net->getLevel(), dynamic_cast<SharkActor*>(fish) != nullptr)) {
    case kOwnRoll:
        // Only kOwnRoll uses the plain collision test; the other modes call hitByActor, whose
        // first argument is true only for kAlwaysCaught.
        return fish->collidesWith(net);
    case kAlwaysCaught:
        return fish->hitByActor(true, net);
    default:
        return fish->hitByActor(false, net);
    }
}

// Runs in three passes over the scene's groups: bullets against fish, nets against fish, then fish
// movement and a count of live fish. The current step is then checked for its end.
void TutorialSessionController::tick(float dt)
{
    if (!m_scene) {
        return;
    }
    CCArray* fish = m_scene->objectsInGroup(ActorGroups::kFish);
    CCArray* bullets = m_scene->objectsInGroup(ActorGroups::kHeroBullet);
    for (unsigned int i = 0; bullets && i < bullets->count(); ++i) {
        auto* bullet = dynamic_cast<BulletActor*>(bullets->objectAtIndex(i));
        if (!bullet) {
            continue;
        }
        bullet->update(dt);
        for (unsigned int j = 0; fish && j < fish->count(); ++j) {
            auto* target = dynamic_cast<BaseFishActor*>(fish->objectAtIndex(j));
            if (!target || bullet->hitTest(target) < 0) {
                continue;
            }
            const int kind = bullet->getBulletKind();
            // Only a shark hit by a ray or storm bullet counts as the laser chapter's target.
            if (target->hitByActor(false, bullet) && dynamic_cast<SharkActor*>(target)
                && (kind == BulletActor::kRayBullet || kind == BulletActor::kStormBullet)) {
                m_targetCaught = true;
            }
            // The sound plays for every bullet that overlaps a fish, whatever the hit result.
            PlaySessionServices::shared().playSoundEffect(kNetSound);
        }
    }

    // Steps 17 to 19; step 18 has been removed from the queue by then.
    const bool laserSteps = m_currentStep >= kLaserStep && m_currentStep <= kLaserWaitStep;
    CCArray* nets = m_scene->objectsInGroup(ActorGroups::kFishNet);
    for (unsigned int i = 0; nets && i < nets->count(); ++i) {
        auto* net = dynamic_cast<FishNetActorBase*>(nets->objectAtIndex(i));
        if (!net) {
            continue;
        }
        net->update(dt);
        net->judgeFish(fish, 0, [&](BaseActorBase* actor, int part) {
            auto* target = dynamic_cast<BaseFishActor*>(actor);
            // A negative part means no hit, so the callback reports false and marks nothing.
            if (!target || part < 0) {
                return false;
            }
            target->setHitPart(part);
            if (judgeNetHit(target, net) && laserSteps) {
                m_targetCaught = true;
            }
            return true;
        });
    }

    // Example: with the centre at x 480, a fish left of x 460 trips the stop.
    const float stopLine = VisibleRect::center().x - kStopLineOffset;
    int alive = 0;
    for (unsigned int i = 0; fish && i < fish->count(); ++i) {
        auto* one = dynamic_cast<BaseFishActor*>(fish->objectAtIndex(i));
        if (!one) {
            continue;
        }
        if (!m_fishFrozen) {
            if (m_currentStep == 10 && !m_fishStopped && one->getPosition().x < stopLine) {
                m_fishStopped = true;
            }
            // In the shark chapter only the shark swims on once a fish has
            // crossed the line, so that the player meets it.
            if (m_currentStep != 10 || !m_fishStopped || dynamic_cast<SharkActor*>(one)) {
                one->update(dt);
            }
        }
        if (one->isAlive()) {
            ++alive;
        }
    }

    // The level-button hints go once the cannon is raised above level 3.
    if ((m_currentStep == 6 || m_currentStep == 7) && currentWeaponLevel() > 3) {
        hideHints();
    }
    const int step = m_currentStep;
    // An empty sea ends each play step: step 2 leads to 3, 7 to 8, 10 to 11 and 13 to 14.
    if ((step == 2 || step == 7 || step == 10 || step == 13) && alive == 0) {
        runStep();
        return;
    }
    if (laserSteps && !m_targetCaught && alive == 0) {
        // A new group keeps the laser chapter supplied with targets until the shark is caught.
        rightGroup(25);
    }
    if (step == kLaserStep || step == kLaserWaitStep) {
        if (m_targetCaught) {
            jumpToStep(kLastTextStep, false);
        } else if (step == kLaserStep) {
            checkLaserStep();
        } else {
            checkLaserWait();
        }
    }
}

void TutorialSessionController::checkLaserStep()
{
    const int level = currentWeaponLevel();
    bool busy = false;
    // Levels 8 to 12 count as laser weapons; the shot is still busy while the weapon fires or any
    // such bullet is in flight.
    if (level >= kLaserLevel && level <= 12) {
        WeaponBase* weapon = currentWeapon();
        busy = weapon && weapon->isBusy();
        CCArray* bullets = m_scene ? m_scene->objectsInGroup(ActorGroups::kHeroBullet) : nullptr;
        for (unsigned int i = 0; bullets && i < bullets->count() && !busy; ++i) {
            auto* bullet = dynamic_cast<BulletActor*>(bullets->objectAtIndex(i));
            busy = bullet && bullet->getLevel() >= kLaserLevel && bullet->getLevel() <= 12;
        }
    }
    // Step 19 follows only once the shot is spent without a catch: the charge is below one unit,
    // nothing is firing and no refill is running.
    if (player()->laserCharge().intValue() < GameSetting::sharedGameSetting()->getLaserEnergyUnit() && !busy
        && !m_laserFilling) {
        runStep();
    }
}

void TutorialSessionController::checkLaserWait()
{
    const int level = currentWeaponLevel();
    WeaponBase* weapon = currentWeapon();
    const bool firing = level >= kLaserLevel && level <= 12 && weapon && weapon->isBusy();
    // The wait box appears once per empty charge; startLaserFill clears m_laserWaitShown when the
    // refill begins.
    if (player()->laserCharge().intValue() >= GameSetting::sharedGameSetting()->getLaserEnergyUnit() || firing
        || m_laserFilling || m_laserWaitShown) {
        return;
    }
    ObjectTimers::runOnce(this, schedule_selector(TutorialSessionController::startLaserFill), 3.0f);
    showTextBox(kLaserWaitText, callfunc_selector(TutorialSessionController::onLaserWaitTextClosed));
    m_laserWaitShown = true;
    if (m_hintPanel) {
        m_hintPanel->setVisible(false);
    }
}

void TutorialSessionController::onLaserWaitTextClosed()
{
    // A closed box gives the cannon back, by touch or by the key alike.
    if (m_scene) {
        m_scene->setTouchFireEnabled(true);
    }
    m_textShowing = false;
    // The instruction returns only if the player is still waiting for the laser at step 19.
    if (m_currentStep == kLaserWaitStep && m_hintPanel) {
        m_hintPanel->setVisible(true);
        showInstruction(kLaserWaitText);
    }
}

void TutorialSessionController::startLaserFill(float)
{
    ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::startLaserFill));
    // A refill scheduled before the tutorial stopped does nothing.
    if (!isStarted()) {
        return;
    }
    m_laserWaitShown = false;
    m_laserFilling = true;
    ObjectTimers::runEvery(this, schedule_selector(TutorialSessionController::fillLaser), kPollSeconds);
}

void TutorialSessionController::fillLaser(float dt)
{
    // Paused while a cannon above level 7, the laser in use, is held, and while the board of step
    // 23 is up.
    if (currentWeaponLevel() > kStrongCannonLevel || m_inStep23) {
        return;
    }
    const int unit = GameSetting::sharedGameSetting()->getLaserEnergyUnit();
    const int multiplier = m_scene ? m_scene->getStageCoinMultiplier() : 1;
    PlayerActorBase* p = player();
    // Each call adds half of dt × unit × multiplier, truncated; at dt 0.1, a unit of 100 and
    // multiplier 1, that is 5 per tick, so a full charge takes 20 ticks, about 2 s.
    int charge = p->laserCharge().intValue() + static_cast<int>(dt * unit * multiplier) / 2;
    // Filling stops at a full charge; the value set below may pass it by the last step's gain.
    if (charge >= unit * multiplier) {
        m_laserFilling = false;
        ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::fillLaser));
        if (m_fingerHint && !m_fingerHint->isVisible()) {
            showHintsAt(HudPort::shared().laserButtonPoint());
        }
    }
    p->setLaserChargeValue(charge);
}

void TutorialSessionController::pollAwaitedPanel(float)
{
    CCNode* parent = root();
    // Waits as long as a node tagged kAwaitedPanelTag is under the root.
    if (parent && parent->getChildByTag(kAwaitedPanelTag)) {
        return;
    }
    ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::pollAwaitedPanel));
    showTextBox("Tutorial Text Step 5.3", callfunc_selector(TutorialSessionController::onTextClosed));
    fadeOutInstruction();
}

void TutorialSessionController::showHintsAt(const CCPoint& point)
{
    if (!m_circleHint || !m_fingerHint) {
        return;
    }
    m_circleHint->setPosition(point);
    // The finger sits below and left of the target: (−39, −34) on a pad, (−13, −16) otherwise.
    const CCPoint fingerOffset = isPad() ? CCPoint(-39, -34) : CCPoint(-13, -16);
    m_fingerHint->setPosition(CCPoint(point.x + fingerOffset.x, point.y + fingerOffset.y));
    for (CCSprite* hint : { m_circleHint, m_fingerHint }) {
        hint->setVisible(true);
        hint->stopAllActions();
    }
    // Both loops last 1.7 s: the finger's 0.4 s animation plus 0.8 s and 0.5 s of delay, and the
    // circle's 0.2 s, 1.0 s and 0.5 s. The two hints therefore stay in step.
    m_fingerHint->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::create(CCShow::create(), animateFrames("finger_%04d.png", 1, 2), CCDelayTime::create(0.8f),
            CCHide::create(), CCDelayTime::create(0.5f), nullptr))));
    m_circleHint->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::create(CCDelayTime::create(0.2f), CCShow::create(), animateFrames("circle_%04d.png", 1, 5),
            CCHide::create(), CCDelayTime::create(0.5f), nullptr))));
}

void TutorialSessionController::hideHints()
{
    for (CCSprite* hint : { m_circleHint, m_fingerHint }) {
        if (hint) {
            hint->stopAllActions();
            hint->setVisible(false);
        }
    }
}

void TutorialSessionController::showEndPanel()
{
    CCNode* parent = root();
    if (!parent) {
        return;
    }
    // Safe without a check, since a non-null root implies m_scene is set.
    m_scene->setTouchFireEnabled(false);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // These sheets supply the frame-named sprites used below.
    frames->addSpriteFramesWithFile(resolved("UI_ChooseSceneText.plist").c_str());
    frames->addSpriteFramesWithFile(resolved("UI_GamePauseLayer.plist").c_str());

    // The board's back key is its close button.
    m_endPanel = BackKeyLayer::create(this, menu_selector(TutorialSessionController::onSkip));
    if (!m_endPanel) {
        return;
    }
    parent->addChild(m_endPanel, kEndPanelZ);
    m_howtoPicture = CCSprite::spriteWithFile("howtoplay0.png");
    if (!m_howtoPicture) {
        report("the tutorial's closing board has no picture; its button alone is shown");
    }
    const bool pad = isPad();
    const CCSize size = m_howtoPicture ? m_howtoPicture->getContentSize() : CCSizeZero;
    // Centred across the screen, with the picture's centre half its height up plus 93 on a pad or
    // 10 otherwise; a 400-high picture on a phone sits at y 210.
    const CCPoint place(VisibleRect::getVisibleRect().size.width * 0.5f, size.height * 0.5f + (pad ? 93 : 10));
    if (m_howtoPicture) {
        // The board hangs from its two chains: they rise from its top edge,
        // a third of its width in from each side (clear of the coin
        // counter), whatever the picture's size: points fixed for one size
        // leave them floating over the score bar or off the screen on
        // another.
        for (const float x : { size.width / 3, size.width * 2 / 3 }) {
            if (CCSprite* lock = CCSprite::spriteWithSpriteFrameName("tiesuo.png")) {
                lock->setAnchorPoint(CCPoint(0.5f, 0));
                lock->setPosition(CCPoint(x, size.height));
                m_howtoPicture->addChild(lock);
            }
        }
        m_howtoPicture->setPosition(place);
        m_endPanel->addChild(m_howtoPicture, 1);
        const char* texts[] = { "ui_teach_003_1.png", "ui_teach_003_2.png" };
        const float heights[] = { 0.22f, 0.12f };
        for (int i = 0; i < 2; ++i) {
            if (CCSprite* text = CCSprite::spriteWithSpriteFrameName(resolved(texts[i]).c_str())) {
                // Both texts sit at 80% of the width, at 22% and 12% of the height.
                text->setPosition(CCPoint(size.width * 0.8f, size.height * heights[i]));
                m_howtoPicture->addChild(text);
            }
        }
    }
    CCSprite* normal = CCSprite::spriteWithSpriteFrameName("ui_button_17.png");
    CCSprite* selected = CCSprite::spriteWithSpriteFrameName("ui_button_18.png");
    if (normal && selected) {
        CCMenuItemSprite* item = CCMenuItemSprite::create(
            normal, selected, this, menu_selector(TutorialSessionController::onSkip));
        const CCSize button = item->getContentSize();
        // The button's centre lies 0.485 button widths past the picture's right edge, and one
        // button height below its top edge; on phones it is moved 2 points left.
        item->setPosition(CCPoint(place.x + size.width * 0.5f + button.width * 0.485f - (pad ? 0 : 2),
            place.y + size.height * 0.5f - button.height));
        CCMenu* menu = CCMenu::createWithItem(item);
        menu->setPosition(CCPointZero);
        m_endPanel->addChild(menu, 0);
    }
    swapSkipButton();
}

void TutorialSessionController::complete()
{
    // Runs once, whether reached from step 23 or from finish.
    if (m_completed) {
        return;
    }
    m_completed = true;
    ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::fillLaser));
    ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::startLaserFill));
    m_laserFilling = false;
    PlayerActorBase* p = player();
    // Whatever the tutorial did to the record goes.
    p->loadPlayer();
    p->setLaserCharge(getIntegerSetting("OldLaserNum", 0));
    completeFor(p);
    // No further demo prizes are shown after completion.
    m_awardReceived = true;
    // Saved, the player waits for the tutorial's end all the same: no
    // achievement, refill or autosave of normal play under the board.
    p->setTutorialPlayed(false);
}

void TutorialSessionController::completeFor(PlayerActorBase* p)
{
    setBoolSetting("TutorialPlayed", true);
    p->setTutorialPlayed(true);
    p->setInTutorial(false);
    // The award is owed only if this setting was never set, so kAward coins are granted at most
    // once across tutorials.
    const bool owed = !getBoolSetting("TutorialAwardReceived", false);
    // Set before the save below, which writes the settings as soon as the
    // record is committed: the marks and the coins are kept together.
    if (owed) {
        setBoolSetting("TutorialAwardReceived", true);
    }
    // The grant saves the record itself.
    if (!owed || p->changeCoins(PlayerActorBase::CoinSource::Grant, kAward) == 0) {
        p->savePlayerRecord();
    }
}

void TutorialSessionController::swapSkipButton()
{
    if (!m_skipMenu) {
        return;
    }
    // Hides the first item found with kSkipItemTag and shows the second skip item in its place.
    if (CCNode* first = m_skipMenu->getChildByTag(kSkipItemTag)) {
        first->setVisible(false);
    }
    if (CCNode* second = m_skipMenu->getChildByTag(kSecondSkipItemTag)) {
        second->setVisible(true);
    }
}

void TutorialSessionController::finish(float)
{
    WeaponManager* weapons = m_scene ? m_scene->getWeaponManager() : nullptr;
    // Polled every 0.1 s; finishing waits until no weapon switch is under way, then stops polling.
    if (weapons && weapons->isSwitching()) {
        return;
    }
    ObjectTimers::cancel(this, schedule_selector(TutorialSessionController::finish));
    if (!getBoolSetting("NewFishPrompt1", false)) {
        setBoolSetting("NewFishPrompt1", true);
    }
    m_fishFrozen = false;
    m_catchMode = kOwnRoll;
    // Done already when the closing board came up; a skip to the end jumps
    // over it.
    complete();

    PlayerActorBase* p = player();
    p->setTutorialPlayed(true);
    // Frees the current cannon level and restores the laser charge set aside at the start.
    p->releaseFreeCannon(p->getCannonLevel());
    p->setLaserCharge(getIntegerSetting("OldLaserNum", 0));
    // Without a full laser, the player leaves with the level 7 cannon, and any laser effect still
    // shown is removed.
    if (p->laserCharge().intValue() < fullLaserCharge()) {
        if (isSpecialWeaponLevel(p->getCannonLevel())) {
            removeLaserEffect();
        }
        p->setCannonLevel(kStrongCannonLevel);
        if (weapons) {
            weapons->changeCannon(kStrongCannonLevel);
            weapons->setLevelButtonsEnabled(true);
        }
    }
    if (CCNode* parent = root()) {
        parent->removeChildByTag(kSkipMenuTag, true);
    }
    // The menu was removed from the scene just above, so only the pointer is left to clear.
    m_skipMenu = nullptr;
    removeKeyLayer();
    if (m_scene) {
        m_scene->setTutorial(false);
        m_scene->setTouchFireEnabled(true);
    }
    p->setTutorialJustDone(true);
    stop();
}
