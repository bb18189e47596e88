/*
 * Moves the game between its screens: the logo, the main menu, a loading scene and the two play
 * scenes. Starting a stage or the two-player game purges the director's cached data, drops the
 * current scene, records the stage and the target, and shows a loading scene over a list copied
 * from the constant tables below. When that scene calls enterNextScene, the recorded target
 * decides which scene is built. Every scene the controller holds becomes current through
 * changeScene, which binds its controls and swipe delegate and hands its engine scene to
 * showOnDirector. The play state is set to menu or in-play as each screen is entered.
 */
#include "game/scenes/GameCtrlBase.h"

#include <map>
#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"
#include "framework/QNSwipe.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/LogoSceneBase.h"
#include "game/scenes/MainMenuScene.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/BaseBoardLayer.h"

using namespace engine2d;

namespace {

// Both play scenes are set up from this one definition; the game scene and the fight scene differ
// only in the stage number they are given with it.
constexpr const char* kPlaySceneDefinition = "Scene_Main";

using E = ResourceEntry;

// Loaded first whenever a stage starts.
constexpr ResourceEntry kCommonList[] = {
    { E::kTexture, "FishActor-Large.png", 0, 0 },
    { E::kTexture, "FishActor-Mid.png", 0, 0 },
    { E::kTexture, "FishActor-Small.png", 0, 0 },
    { E::kTexture, "Item-chaojiwuqi.png", 0, 0 },
    { E::kSpriteFrames, "Item_NetEffects.plist", 0, 0 },
    { E::kSpriteFrames, "cannon.plist", 0, 1 },
    { E::kSpriteFrames, "UI_GameMenuLayer.plist", 0, 0 },
    { E::kTexture, "ui_prop_002.png", 0, 0 },
};

// Before the tutorial was played, on stages 1 and 2.
constexpr ResourceEntry kTutorialAddition[] = {
    { E::kTexture, "ui_teach_002.png", 0, 0 },
};

// Stage 1's own part of the list: its backdrop, its large fish, tracks 1 to 15 and 21 to 25, and
// its scene settings.
constexpr ResourceEntry kStage1List[] = {
    { E::kTexture, "bj01_01.png", 0, 0 },
    { E::kTexture, "FishActor-Shark.png", 0, 0 },
    { E::kTrackFile, "Track1_1.plist", 0, 0 },
    { E::kTrackFile, "Track1_2.plist", 0, 0 },
    { E::kTrackFile, "Track1_3.plist", 0, 0 },
    { E::kTrackFile, "Track1_4.plist", 0, 0 },
    { E::kTrackFile, "Track1_5.plist", 0, 0 },
    { E::kTrackFile, "Track1_6.plist", 0, 0 },
    { E::kTrackFile, "Track1_7.plist", 0, 0 },
    { E::kTrackFile, "Track1_8.plist", 0, 0 },
    { E::kTrackFile, "Track1_9.plist", 0, 0 },
    { E::kTrackFile, "Track1_10.plist", 0, 0 },
    { E::kTrackFile, "Track1_11.plist", 0, 0 },
    { E::kTrackFile, "Track1_12.plist", 0, 0 },
    { E::kTrackFile, "Track1_13.plist", 0, 0 },
    { E::kTrackFile, "Track1_14.plist", 0, 0 },
    { E::kTrackFile, "Track1_15.plist", 0, 0 },
    { E::kTrackFile, "Track1_21.plist", 0, 0 },
    { E::kTrackFile, "Track1_22.plist", 0, 0 },
    { E::kTrackFile, "Track1_23.plist", 0, 0 },
    { E::kTrackFile, "Track1_24.plist", 0, 0 },
    { E::kTrackFile, "Track1_25.plist", 0, 0 },
    { E::kSceneSettings, "sceneSetting1.plist", 0, 0 },
};

// Stage 2 has its own tracks and settings, its marlin, and both its backdrop and its blurred
// picture.
constexpr ResourceEntry kStage2List[] = {
    { E::kTexture, "bgblur02_01.png", 0, 0 },
    { E::kTexture, "bj02_01.png", 0, 0 },
    { E::kTexture, "FishActor-Marlin.png", 0, 0 },
    { E::kTrackFile, "Track2_1.plist", 0, 0 },
    { E::kTrackFile, "Track2_2.plist", 0, 0 },
    { E::kTrackFile, "Track2_3.plist", 0, 0 },
    { E::kTrackFile, "Track2_4.plist", 0, 0 },
    { E::kTrackFile, "Track2_5.plist", 0, 0 },
    { E::kTrackFile, "Track2_6.plist", 0, 0 },
    { E::kTrackFile, "Track2_7.plist", 0, 0 },
    { E::kTrackFile, "Track2_8.plist", 0, 0 },
    { E::kTrackFile, "Track2_9.plist", 0, 0 },
    { E::kTrackFile, "Track2_10.plist", 0, 0 },
    { E::kTrackFile, "Track2_11.plist", 0, 0 },
    { E::kTrackFile, "Track2_12.plist", 0, 0 },
    { E::kTrackFile, "Track2_13.plist", 0, 0 },
    { E::kTrackFile, "Track2_14.plist", 0, 0 },
    { E::kTrackFile, "Track2_15.plist", 0, 0 },
    { E::kTrackFile, "Track2_21.plist", 0, 0 },
    { E::kTrackFile, "Track2_22.plist", 0, 0 },
    { E::kTrackFile, "Track2_23.plist", 0, 0 },
    { E::kTrackFile, "Track2_24.plist", 0, 0 },
    { E::kTrackFile, "Track2_25.plist", 0, 0 },
    { E::kSceneSettings, "sceneSetting2.plist", 0, 0 },
};

// Stage 3 swims the stage-1 tracks and starts from the stage-1 settings
// (the scene reads its own over them), but shows its own backdrop and
// blurs with its own picture: those are the pictures loaded here.
constexpr ResourceEntry kStage3List[] = {
    { E::kTexture, "bgblur03_01.png", 0, 0 },
    { E::kTexture, "bj03_01.png", 0, 0 },
    { E::kTexture, "FishActor-Shark.png", 0, 0 },
    { E::kTrackFile, "Track1_1.plist", 0, 0 },
    { E::kTrackFile, "Track1_2.plist", 0, 0 },
    { E::kTrackFile, "Track1_3.plist", 0, 0 },
    { E::kTrackFile, "Track1_4.plist", 0, 0 },
    { E::kTrackFile, "Track1_5.plist", 0, 0 },
    { E::kTrackFile, "Track1_6.plist", 0, 0 },
    { E::kTrackFile, "Track1_7.plist", 0, 0 },
    { E::kTrackFile, "Track1_8.plist", 0, 0 },
    { E::kTrackFile, "Track1_9.plist", 0, 0 },
    { E::kTrackFile, "Track1_10.plist", 0, 0 },
    { E::kTrackFile, "Track1_11.plist", 0, 0 },
    { E::kTrackFile, "Track1_12.plist", 0, 0 },
    { E::kTrackFile, "Track1_13.plist", 0, 0 },
    { E::kTrackFile, "Track1_14.plist", 0, 0 },
    { E::kTrackFile, "Track1_15.plist", 0, 0 },
    { E::kTrackFile, "Track1_21.plist", 0, 0 },
    { E::kTrackFile, "Track1_22.plist", 0, 0 },
    { E::kTrackFile, "Track1_23.plist", 0, 0 },
    { E::kTrackFile, "Track1_24.plist", 0, 0 },
    { E::kTrackFile, "Track1_25.plist", 0, 0 },
    { E::kSceneSettings, "sceneSetting1.plist", 0, 0 },
};

// The two-player game loads this list alone.
constexpr ResourceEntry kFightList[] = {
    { E::kSpriteFrames, "jindun.plist", 0, 0 },
    { E::kSpriteFrames, "cannon.plist", 0, 0 },
    { E::kSpriteFrames, "caihong.plist", 0, 0 },
    { E::kTexture, "FishActor-Large.png", 1, 0 },
    { E::kTexture, "FishActor-Marlin.png", 1, 0 },
    { E::kTexture, "FishActor-Mid.png", 1, 0 },
    { E::kTexture, "FishActor-Shark.png", 1, 0 },
    { E::kTexture, "FishActor-Small.png", 1, 0 },
    { E::kBackgroundMusic, "music_1.mp3", 0, 0 },
    { E::kSoundEffect, "bgm_net.mp3", 0, 0 },
    { E::kSoundEffect, "LevinStorm_explode_sound.wav", 0, 0 },
    { E::kSoundEffect, "bgm_ach.ogg", 0, 0 },
    { E::kSoundEffect, "bgm_button.aif", 0, 0 },
    { E::kSoundEffect, "bgm_coin_02.mp3", 0, 0 },
    { E::kSoundEffect, "bgm_coin_01.mp3", 0, 0 },
    { E::kSoundEffect, "3secondscountdown.caf", 0, 0 },
    { E::kSoundEffect, "bgm_go.ogg", 0, 0 },
    { E::kSoundEffect, "bgm_so.ogg", 0, 0 },
    { E::kSoundEffect, "bgm_box.ogg", 0, 0 },
    { E::kSoundEffect, "bgm_coin_03.mp3", 0, 0 },
    { E::kSoundEffect, "bgm_rayover.wav", 0, 0 },
    // The snapshot's sound by the name it is played under.
    { E::kSoundEffect, "bgm_camera.mp3", 0, 0 },
    { E::kSoundEffect, "effect_ui_03.ogg", 0, 0 },
    { E::kSoundEffect, "bgm_fire.aif", 0, 0 },
    { E::kSoundEffect, "bgm_laser.aif", 0, 0 },
    { E::kSoundEffect, "bgm_change_cannon.mp3", 0, 0 },
    { E::kSoundEffect, "bgm_surf.ogg", 0, 0 },
    { E::kSoundEffect, "music_end_01.ogg", 0, 0 },
    { E::kTexture, "bgblur01_01.png", 0, 0 },
    { E::kTexture, "bj01_01.png", 0, 0 },
    { E::kTexture, "FishActor-Shark.png", 0, 0 },
    { E::kTrackFile, "Track1_1.plist", 0, 0 },
    { E::kTrackFile, "Track1_2.plist", 0, 0 },
    { E::kTrackFile, "Track1_3.plist", 0, 0 },
    { E::kTrackFile, "Track1_4.plist", 0, 0 },
    { E::kTrackFile, "Track1_5.plist", 0, 0 },
    { E::kTrackFile, "Track1_6.plist", 0, 0 },
    { E::kTrackFile, "Track1_7.plist", 0, 0 },
    { E::kTrackFile, "Track1_8.plist", 0, 0 },
    { E::kTrackFile, "Track1_9.plist", 0, 0 },
    { E::kTrackFile, "Track1_10.plist", 0, 0 },
    { E::kTrackFile, "Track1_11.plist", 0, 0 },
    { E::kTrackFile, "Track1_12.plist", 0, 0 },
    { E::kTrackFile, "Track1_13.plist", 0, 0 },
    { E::kTrackFile, "Track1_14.plist", 0, 0 },
    { E::kTrackFile, "Track1_15.plist", 0, 0 },
    { E::kTrackFile, "Track1_21.plist", 0, 0 },
    { E::kTrackFile, "Track1_22.plist", 0, 0 },
    { E::kTrackFile, "Track1_23.plist", 0, 0 },
    { E::kTrackFile, "Track1_24.plist", 0, 0 },
    { E::kTrackFile, "Track1_25.plist", 0, 0 },
};

// N is deduced from the array's type, so a table can grow or shrink without a count to keep in
// step.
template <std::size_t N> void append(std::vector<ResourceEntry>& list, const ResourceEntry (&table)[N])
{
    // Entries are copied in table order and none is merged or dropped: the fight list names
    // FishActor-Shark.png twice, with different values, and both entries are copied.
    list.insert(list.end(), table, table + N);
}

// The player as the screen events report it.
std::map<std::string, std::string> playerParameters()
{
    // Dereferences the shared player, so a player must exist whenever a screen event is logged.
    return playerBandParameters(*PlayerActorBase::sharedPlayerActor());
}

// The director shows the scene: the first one it runs, or in place of the
// running one.
void showOnDirector(CCScene* scene)
{
    CCDirector* director = CCDirector::sharedDirector();
    // There is no running scene only before the first scene is shown; from then on each scene
    // replaces the one before it.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

} // namespace

GameCtrlBase* GameCtrlBase::sharedGameCtrl()
{
    // hasSharedGame is asked first, so sharedGame is never called while no controller is
    // installed; the cast gives null when the installed controller is not this class.
    return QNGameController::hasSharedGame() ? dynamic_cast<GameCtrlBase*>(QNGameController::sharedGame())
                                             : nullptr;
}

// Example: stage 2 before the tutorial gives 8 common entries, 1 tutorial entry and 24 stage
// entries, 33 in all; stage 3 gives 8 + 24 = 32 whatever the tutorial flag; any other stage, such
// as 0 or 4, gives only the 8 common entries.
std::vector<ResourceEntry> GameCtrlBase::stageResources(int stage, bool tutorialPlayed)
{
    std::vector<ResourceEntry> list;
    append(list, kCommonList);
    // The tutorial's picture is added only on stages 1 and 2; stage 3 never loads it.
    if (!tutorialPlayed && (stage == 1 || stage == 2)) {
        append(list, kTutorialAddition);
    }
    if (stage == 1) {
        append(list, kStage1List);
    } else if (stage == 2) {
        append(list, kStage2List);
    } else if (stage == 3) {
        append(list, kStage3List);
    }
    return list;
}

// The list does not depend on the fight stage: every two-player game loads the same entries.
std::vector<ResourceEntry> GameCtrlBase::fightResources()
{
    std::vector<ResourceEntry> list;
    append(list, kFightList);
    return list;
}

void GameCtrlBase::run()
{
    // When the logo scene cannot be created, nothing is shown and the director keeps whatever it
    // runs.
    if (LogoSceneBase* logo = LogoSceneBase::create()) {
        showOnDirector(logo);
    }
}

void GameCtrlBase::onEnterBackground()
{
    // Only a game-scene-base scene of the game kind reloads its preferences; the menu, the loading
    // scene and scenes of other kinds are left as they are.
    if (auto* scene = dynamic_cast<GameSceneBase*>(getScene());
        scene && scene->getSceneKind() == GameSceneBase::kGameScene) {
        scene->reloadPreferences();
    }
}

void GameCtrlBase::showMainMenu()
{
    showMenuScene();
    // The screen event is logged only on this path; showMainMenuWithStageSelect goes through
    // showMenuScene directly and logs nothing.
    AnalyticsPort::shared().logEvent("StartScreen", playerParameters());
}

void GameCtrlBase::showMainMenuWithStageSelect()
{
    if (MainMenuSceneBase* menu = showMenuScene()) {
        menu->showStageSelect();
    }
}

MainMenuSceneBase* GameCtrlBase::showMenuScene()
{
    m_playState = kInMenu;
    // The scene starts with the reference from new; changeScene makes it the controller's scene
    // and the release below gives up the creation reference, so the returned menu lives as long as
    // the controller holds it. The result of init is not checked.
    auto* menu = new MainMenuScene();
    menu->init("");
    changeScene(menu);
    menu->release();
    return menu;
}

void GameCtrlBase::changeScene(QNScene* scene)
{
    // Passing the current scene, or null while none is held, returns here without touching the
    // shell or the director.
    if (scene == getScene()) {
        return;
    }
    // setScene runs before the null check, so changeScene(nullptr) still lets go of the old scene;
    // startGame and startFightGame rely on this to drop the menu before loading.
    setScene(scene);
    // Two players share the screen to its edges: nothing drops in over them.
    ShellPort::shared().gameSceneShown(dynamic_cast<GameScene*>(scene) && !dynamic_cast<FightScene*>(scene));
    if (!scene) {
        return;
    }
    // The scene is bound and made the swipe delegate before the director shows it, so input goes
    // to it from its first frame.
    scene->bindDefaultControl();
    QNSwipe::sharedSwipe()->setDelegate(scene);
    showOnDirector(scene->getCCScene());
}

void GameCtrlBase::startGame(int stage)
{
    // The cache is purged and the old scene dropped before the list is built, so the loading scene
    // starts with only what it loads.
    CCDirector::sharedDirector()->purgeCachedData();
    changeScene(nullptr);
    // Recorded now because the loading scene finishes later and startGameScene reads the stage
    // from here.
    m_stage = stage;
    m_nextSceneTarget = kGameSceneTarget;
    // The tutorial flag defaults to false when the setting was never stored, which adds the
    // tutorial's picture on stages 1 and 2.
    const std::vector<ResourceEntry> list = stageResources(stage, getBoolSetting("TutorialPlayed", false));
    // Stages 1 and 3 log the same event name; any stage other than 1, 2 or 3 logs nothing.
    if (stage == 1 || stage == 3) {
        AnalyticsPort::shared().logEvent("Scene#1/3 Screen", playerParameters());
    } else if (stage == 2) {
        AnalyticsPort::shared().logEvent("Scene#2/3 Screen", playerParameters());
    }
    showLoadingScene(list);
}

void GameCtrlBase::startFightGame(int stage)
{
    CCDirector::sharedDirector()->purgeCachedData();
    changeScene(nullptr);
    // Kept apart from m_stage, so a two-player game leaves the last single-player stage as it was.
    m_fightStage = stage;
    m_nextSceneTarget = kFightSceneTarget;
    showLoadingScene(fightResources());
}

void GameCtrlBase::showLoadingScene(const std::vector<ResourceEntry>& entries)
{
    // The controller is the loading scene's delegate: it calls enterNextScene back when its list
    // is loaded. When create fails, nothing is shown.
    if (LoadingScene* loading = LoadingScene::create(entries, this)) {
        showOnDirector(loading);
    }
}

void GameCtrlBase::enterNextScene()
{
    // The target is set by startGame and startFightGame before loading; an unknown value does
    // nothing.
    switch (m_nextSceneTarget) {
    case kMainMenuTarget:
        showMainMenu();
        break;
    case kGameSceneTarget:
        startGameScene();
        break;
    case kFightSceneTarget:
        startFightScene();
        break;
    default:
        break;
    }
}

void GameCtrlBase::startGameScene()
{
    m_playState = kInPlay;
    auto* scene = new GameScene();
    // On failure the scene was never made current, so release drops its only reference before the
    // main menu is shown in its place.
    if (!scene->initWithStage(kPlaySceneDefinition, m_stage)) {
        report("stage %d could not be set up; back to the main menu", m_stage);
        scene->release();
        showMainMenu();
        return;
    }
    changeScene(scene);
    scene->release();
    // The tap points are refreshed and the stage stored as the last one played only after the
    // scene is current.
    ShellPort::shared().refreshTapPoints();
    setIntegerSetting("UserPreviousPlayedStage", m_stage);
}

void GameCtrlBase::startFightScene()
{
    m_playState = kInPlay;
    auto* scene = new FightScene();
    // Same fallback as the single-player scene; no stage is stored and no tap points are
    // refreshed.
    if (!scene->initWithStage(kPlaySceneDefinition, m_fightStage)) {
        report("the two-player game could not be set up; back to the main menu");
        scene->release();
        showMainMenu();
        return;
    }
    changeScene(scene);
    scene->release();
}

void GameCtrlBase::removeModalPanel()
{
    // The board is looked up by tag on the root of the current scene, and only when that scene is
    // a game-scene-base; any other scene leaves nothing to remove.
    auto* scene = dynamic_cast<GameSceneBase*>(getScene());
    CCNode* root = scene ? scene->getCCScene() : nullptr;
    CCNode* board = root ? root->getChildByTag(GameSceneBase::kPendingBoardTag) : nullptr;
    if (!board) {
        return;
    }
    // The pause is cleared only when the shared game scene is paused; a running one is left alone.
    if (GameSceneBase* shared = GameSceneBase::sharedGameScene(); shared && shared->isPaused()) {
        shared->setPauseFlag(false);
    }
    // A board goes through its own closing step, so that what it still holds
    // back (the daily reward's starfish) is handed out, not lost with it.
    if (auto* panel = dynamic_cast<BaseBoardLayer*>(board)) {
        panel->removeBoard();
    } else {
        board->removeFromParentAndCleanup(true);
    }
}
