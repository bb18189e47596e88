#include "game/scenes/GameSceneUIMgr.h"

#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "game/scenes/GameBackgroundLayer.h"
#include "game/scenes/GameSceneBase.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/CWeaponTypeSwitchLayer.h"
#include "game/ui/ChestGameLayer.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/TutorialConfirmLayer.h"

using namespace engine2d;

namespace {

GameSceneUIMgr* g_sharedManager = nullptr;

// Keeps the new object and lets go of the old one.
template <typename T> void retainInto(T*& field, T* value)
{
    if (field == value) {
        return;
    }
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

GameSceneUIMgr::~GameSceneUIMgr()
{
    setScoreBar(nullptr);
    setBackground(nullptr);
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
        g_sharedManager->release();
        g_sharedManager = nullptr;
    }
}

void GameSceneUIMgr::setScoreBar(ScoreBarLayer* bar) { retainInto(m_scoreBar, bar); }
void GameSceneUIMgr::setBackground(GameBackgroundLayer* background) { retainInto(m_background, background); }
void GameSceneUIMgr::forgetPanels() { }

void GameSceneUIMgr::initWithStage(int stage) { m_stage = stage; }
void GameSceneUIMgr::addBackgroundLayer() { }
void GameSceneUIMgr::addTipLayer() { }
void GameSceneUIMgr::addScoreBar() { }
void GameSceneUIMgr::addUserInfo() { }
void GameSceneUIMgr::addChestGameLayer() { }
void GameSceneUIMgr::addDropItemLayer() { }
void GameSceneUIMgr::addCompactUserInfo() { }
void GameSceneUIMgr::showTip() { }
void GameSceneUIMgr::updateTip() { }
void GameSceneUIMgr::showTutorialBegin() { }
void GameSceneUIMgr::showLevelUpPrompt(const CCPoint&, float, float) { }
void GameSceneUIMgr::showEnterShopPrompt() { }
void GameSceneUIMgr::showFullScreenTip() { }
void GameSceneUIMgr::showCoinEffect(const CCPoint&, const CCPoint&) { }
void GameSceneUIMgr::showBigCatchBanner(int) { }
bool GameSceneUIMgr::showPauseMenu(const CCPoint&) { return false; }
void GameSceneUIMgr::showBlurredBackground(const CCPoint&) { }
void GameSceneUIMgr::takeSnapshot() { }
void GameSceneUIMgr::showShareImage() { }
void GameSceneUIMgr::closeNewStagePrompt2() { }
void GameSceneUIMgr::closeNewStagePrompt3() { }
void GameSceneUIMgr::showHelpAnimation() { }
void GameSceneUIMgr::startTutorial() { }
void GameSceneUIMgr::showTutorialSkipConfirm() { }
void GameSceneUIMgr::cancelTutorialSkip() { }
void GameSceneUIMgr::skipTutorial() { }
void GameSceneUIMgr::enterShop() { }
void GameSceneUIMgr::cancelEnterShop() { }
void GameSceneUIMgr::onBigCatchBannerShown(CCNode*) { }
void GameSceneUIMgr::removeHintNode(CCNode*) { }

CCNode* GameSceneUIMgr::root() const { return m_scene ? m_scene->getCCScene() : nullptr; }
CCNode* GameSceneUIMgr::mainLayer() const { return nullptr; }
CCNode* GameSceneUIMgr::hudLayer() const { return m_scene ? m_scene->getHudLayer() : nullptr; }

TutorialConfirmLayer* GameSceneUIMgr::openDialog(
    const char*, const char*, SEL_CallFunc, const char*, SEL_CallFunc, CCObject*)
{
    return nullptr;
}
CCSprite* GameSceneUIMgr::makeBlurredBackground(const CCPoint&) { return nullptr; }
bool GameSceneUIMgr::writeSnapshot() { return false; }

// Slots.

CCNode* GameSceneUIMgr::buildBackpack()
{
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

CCNode* GameSceneUIMgr::buildPauseMenu() { return nullptr; }

CCNode* GameSceneUIMgr::buildOptionsLayer() { return nullptr; }

CCNode* GameSceneUIMgr::buildUserInfo() { return nullptr; }

CCNode* GameSceneUIMgr::buildCompactUserInfo() { return nullptr; }

CCNode* GameSceneUIMgr::buildTipLayer() { return nullptr; }

CCNode* GameSceneUIMgr::buildAchievementCard(int) { return nullptr; }
