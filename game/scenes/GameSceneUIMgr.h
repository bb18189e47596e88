// Builds and tears down the overlays of the game scene that are not actors:
// the stage backdrop, the score bar and its backpack, the user-info panels,
// the tip layer, the chest round, the level-up and new-stage prompts, the out-of-coins shop prompt, the
// full-screen tip, the coin effect, the big-catch banner, the pause menu over
// the blurred backdrop, the snapshot and its share panel, and the help
// animation over the HUD. Each builder attaches its nodes to the scene's
// containers (the root node, the main layer, the HUD layer) at fixed depths
// and tags and keeps the panels the scene reads again.
//
// The panels whose classes are built elsewhere are made by one small builder
// each (the "slots" below); a slot answers null until its class is in, and
// the manager then leaves that panel out.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCNode;
class CCSprite;
} // namespace engine2d

class AchievementShareLayer;
class CPlayerBackpack;
class CWeaponTypeSwitchLayer;
class ChestGameLayer;
class CompactUserInfo;
class GameBackgroundLayer;
class GameSceneBase;
class GameSceneTipLayer;
class OptionsLayerBase;
class PauseMenuLayerBase;
class ScoreBarLayer;
class ShareImageLayer;
class TutorialConfirmLayer;
class UserInfoLayerBase;

class GameSceneUIMgr : public engine2d::CCObject {
public:
    // Depths and tags in the root node.
    static constexpr int kBackgroundZ = -1;
    static constexpr int kBackgroundTag = 127;
    static constexpr int kTipLayerZ = 2000;
    static constexpr int kTipLayerTag = 128;
    static constexpr int kUserInfoZ = 10;
    static constexpr int kUserInfoTag = 130;
    static constexpr int kChestGameLayerZ = 400;
    static constexpr int kDropItemLayerZ = 110;
    static constexpr int kDialogZ = 120;
    static constexpr int kLevelUpPanelZ = 100;
    static constexpr int kFullScreenTipZ = 100;
    static constexpr int kCoinEffectZ = 111;
    static constexpr int kCoinParticleTag = 112;
    static constexpr int kBannerZ = 29;
    static constexpr int kBannerTag = 29;
    static constexpr int kBannerBackgroundTag = 32;
    static constexpr int kBannerTextTag = 33;
    static constexpr int kBannerAmountTag = 34;
    static constexpr int kPauseBlurZ = 12;
    static constexpr int kPauseMenuZ = 120;
    static constexpr int kPauseMenuTag = 4;
    static constexpr int kShopLayerZ = 300;
    static constexpr int kSnapshotBlockerTag = 10009;
    static constexpr int kSnapshotFlashZ = 9999;
    static constexpr int kSnapshotFlashTag = 122;
    static constexpr int kSharePanelZ = 200;
    static constexpr int kSharePanelTag = 120;
    static constexpr int kHelpFingerZ = 2202;
    static constexpr int kHelpCircleZ = 2200;
    // The tutorial's hints in the root node and its instruction panel in
    // the main layer.
    static constexpr int kTutorialFingerZ = 201;
    static constexpr int kTutorialCircleZ = 200;
    static constexpr int kTutorialHintPanelZ = 200;
    // The first game's scene settles before the tutorial's opening dialog
    // slides in.
    static constexpr float kTutorialBeginDelay = 0.5f;
    // Depths in the HUD layer.
    static constexpr int kScoreBarZ = 2;
    static constexpr int kBackpackZ = 3;
    static constexpr int kCompactUserInfoZ = 2;
    // The blurred backdrop in the main layer.
    static constexpr int kBlurInMainLayerZ = 150;
    // The score bar's weapon-type chooser.
    static constexpr int kWeaponTypeSwitchTag = 9026;
    // Achievement cards go from 0 to this index.
    static constexpr int kLastAchievement = 46;
    // The snapshot's file in the Documents folder, and its sound.
    static constexpr const char* kSnapshotFile = "CorrinSnapshot.jpg";
    static constexpr const char* kSnapshotSound = "bgm_camera.mp3";

    // The manager of a game scene; not retained, the scene owns the
    // manager.
    explicit GameSceneUIMgr(GameSceneBase* scene = nullptr);
    ~GameSceneUIMgr() override;

    // A process-wide manager apart from any scene's, for the help animation
    // that the score bar shows; made on first use, gone in the global purge.
    static GameSceneUIMgr* sharedGameSceneUIMgr();
    static void purgeSharedGameSceneUIMgr();

    GameSceneBase* getGameScene() const { return m_scene; }

    // The stage, then the backdrop and the tip layer.
    void initWithStage(int stage);
    void addBackgroundLayer();
    void addTipLayer();
    // The score bar from its layout with the backpack beside it, in the
    // HUD layer.
    void addScoreBar();
    void addUserInfo();
    void addChestGameLayer();
    void addDropItemLayer();
    void addCompactUserInfo();
    void showTip();
    void updateTip();
    void onRoundReset() { }
    void onSceneTouch() { }

    // At the point, the level-up panel rising by 50 over riseTime and
    // staying holdTime; at level 5 and 10 the new-stage prompt, once ever.
    void showLevelUpPrompt(const engine2d::CCPoint& point, float riseTime, float holdTime);
    // Once per manager, never in the tutorial.
    void showEnterShopPrompt();
    void showFullScreenTip();
    void showCoinEffect(const engine2d::CCPoint& particlePoint, const engine2d::CCPoint& labelPoint);
    // The banner shows the coins the catch paid.
    void showBigCatchBanner(int coins);
    // The pause menu over the blurred backdrop; false (nothing left on the
    // screen) when the menu cannot be built.
    bool showPauseMenu(const engine2d::CCPoint& point);
    void showBlurredBackground(const engine2d::CCPoint& point);
    void takeSnapshot();
    void showShareImage();
    void closeNewStagePrompt2();
    void closeNewStagePrompt3();
    void showHelpAnimation();

    // The first game's opening dialog (start or skip); outside the
    // tutorial it only marks the tutorial done.
    void showTutorialBegin();

    // Dialog callbacks.
    // Runs the tutorial's session controller in the scene.
    void startTutorial();
    void showTutorialSkipConfirm();
    void cancelTutorialSkip();
    // The tutorial is completed as its end completes it (played, the award
    // paid once ever) and the normal session starts.
    void skipTutorial();
    void enterShop();
    void cancelEnterShop();
    // Action callbacks.
    void onBigCatchBannerShown(engine2d::CCNode* node);
    void removeHintNode(engine2d::CCNode* node);

    // Slots: the panels whose classes are built elsewhere. Each makes its
    // panel (autoreleased, set up for this manager's scene), stores it in its
    // typed field when the manager keeps one (named after the arrow), and
    // returns it for the manager to place; null while its class is not in
    // the game yet.
    engine2d::CCNode* buildBackpack(); // CPlayerBackpack -> m_backpack
    engine2d::CCNode* buildWeaponTypeSwitch(); // CWeaponTypeSwitchLayer
    engine2d::CCNode* buildChestGameLayer(); // ChestGameLayer -> m_chestGameLayer
    engine2d::CCNode* buildPauseMenu(); // PauseMenuLayerBase
    engine2d::CCNode* buildOptionsLayer(); // OptionsLayerBase
    engine2d::CCNode* buildUserInfo(); // UserInfoLayerBase -> m_userInfo
    engine2d::CCNode* buildCompactUserInfo(); // CompactUserInfo -> m_compactUserInfo
    engine2d::CCNode* buildTipLayer(); // GameSceneTipLayer -> m_tipLayer
    engine2d::CCNode* buildAchievementCard(int index); // AchievementShareLayer
    ShareImageLayer* buildSharePanel(); // from "GUI_ShareImage.ccb"

    // The kept panels.
    ChestGameLayer* getChestGameLayer() const { return m_chestGameLayer; }
    void setChestGameLayer(ChestGameLayer* layer) { m_chestGameLayer = layer; }
    CompactUserInfo* getCompactUserInfo() const { return m_compactUserInfo; }
    void setCompactUserInfo(CompactUserInfo* info) { m_compactUserInfo = info; }
    int getStage() const { return m_stage; }
    void setStage(int stage) { m_stage = stage; }
    ScoreBarLayer* getScoreBar() const { return m_scoreBar; }
    // Retains the new bar and releases the old one.
    void setScoreBar(ScoreBarLayer* bar);
    UserInfoLayerBase* getUserInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoLayerBase* info) { m_userInfo = info; }
    // Retains the new backdrop and releases the old one.
    GameBackgroundLayer* getBackground() const { return m_background; }
    void setBackground(GameBackgroundLayer* background);
    CPlayerBackpack* getBackpack() const { return m_backpack; }
    void setBackpack(CPlayerBackpack* backpack) { m_backpack = backpack; }
    // The scene strips the panels it leaves with: the manager forgets them.
    void forgetPanels();
    GameSceneTipLayer* getTipLayer() const { return m_tipLayer; }
    TutorialConfirmLayer* getStage2Dialog() const { return m_stage2Dialog; }
    TutorialConfirmLayer* getStage3Dialog() const { return m_stage3Dialog; }
    TutorialConfirmLayer* getEnterShopDialog() const { return m_enterShopDialog; }
    TutorialConfirmLayer* getTutorialBeginDialog() const { return m_tutorialBeginDialog; }
    TutorialConfirmLayer* getTutorialSkipDialog() const { return m_tutorialSkipDialog; }
    bool isShopPromptShown() const { return m_shopPromptShown; }

private:
    engine2d::CCNode* root() const;
    engine2d::CCNode* mainLayer() const;
    engine2d::CCNode* hudLayer() const;
    // Keeps the dialog (retained) in its field; the old one is let go of.
    static void setDialog(TutorialConfirmLayer*& field, TutorialConfirmLayer* dialog);
    // Slides the kept dialog out and forgets it.
    static void dismissDialog(TutorialConfirmLayer*& field);
    // One of the manager's yes/no dialogs in the root node, its confirming
    // and cancelling buttons in the game's order, shown after the delay;
    // null (reported) when it cannot be built.
    TutorialConfirmLayer* openDialog(const char* textKey, const char* confirmCaption,
        engine2d::SEL_CallFunc confirm, const char* cancelCaption, engine2d::SEL_CallFunc cancel,
        engine2d::CCObject* target, float showDelay = 0);
    // Where the tutorial's skip button stands.
    static engine2d::CCPoint tutorialSkipPoint();
    // The stage's blurred backdrop, kept by the scene, fading in at the
    // point; null when its picture is missing.
    engine2d::CCSprite* makeBlurredBackground(const engine2d::CCPoint& point);
    // Draws the root node and the logo into the snapshot file, written
    // aside and then renamed; false when nothing was written.
    bool writeSnapshot();

    GameSceneBase* m_scene = nullptr; // owns the manager
    // The panels built by the slots belong to their containers until the
    // scene strips them (forgetPanels).
    ChestGameLayer* m_chestGameLayer = nullptr; // in the root node
    CompactUserInfo* m_compactUserInfo = nullptr; // in the HUD layer
    int m_stage = 1;
    ScoreBarLayer* m_scoreBar = nullptr; // retained
    UserInfoLayerBase* m_userInfo = nullptr; // in the root node
    GameBackgroundLayer* m_background = nullptr; // retained
    CPlayerBackpack* m_backpack = nullptr; // in the HUD layer
    // The dialogs are retained only to dismiss them; the root node shows
    // them.
    TutorialConfirmLayer* m_stage2Dialog = nullptr;
    TutorialConfirmLayer* m_stage3Dialog = nullptr;
    TutorialConfirmLayer* m_enterShopDialog = nullptr;
    TutorialConfirmLayer* m_tutorialBeginDialog = nullptr;
    TutorialConfirmLayer* m_tutorialSkipDialog = nullptr;
    GameSceneTipLayer* m_tipLayer = nullptr; // in the root node
    bool m_shopPromptShown = false;
};
