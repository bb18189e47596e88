#include "shell/ViewCatalogue.h"

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "game/fish/FishServices.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/MainMenuSceneBase.h"
#include "game/settings/GamePreference.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "game/ui/ChestGameLayer.h"
#include "game/ui/GameNoticeLayer.h"
#include "game/ui/GameOverLayerBase.h"
#include "game/ui/HowToPlayLayerBase.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ScoreBarLayerFight.h"
#include "game/ui/ShareImageLayer.h"
#include "game/ui/ShopLayerBase.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/ui/StartMenuLayerBase.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/TutorialHintBackLayerBase.h"
#include "game/ui/TutorialHintLayer.h"
#include "game/ui/UnLockStageLayer.h"
#include "online/DRLayer.h"
#include "online/DRRewardModel.h"
#include "online/weibo/WBOauthView.h"
#include "sdk/ads/TMAdEvent.h"
#include "sdk/ads/TMBigHandler.h"
#include "sdk/ads/TMCreateAdView.h"
#include "sdk/ads/TMVideoController.h"
#include "sdk/moregames/TMMoreGameController.h"
#include "shell/AppDelegateBase.h"
#include "shell/CCDirectorAddition.h"
#include "shell/GameCenterScreen.h"
#include "shell/RootViewControllerBase.h"
#include "shell/account/AccountPanels.h"
#include "shell/account/TMUCRegisterView.h"
#include "shell/account/TMUCUserInfoView.h"
#include "shell/goodsshop/EBProductViewController.h"

#include <memory>

using namespace engine2d;

namespace {

using Place = CatalogueView::Place;

// On the screen: in the tree and visible.
bool up(CCNode* node) { return node && node->getParent() && node->isVisible(); }

// The first node of the class under the root, depth first.
template <typename T> T* findUnder(CCNode* root)
{
    if (auto* found = dynamic_cast<T*>(root)) {
        return found;
    }
    CCArray* children = root ? root->getChildren() : nullptr;
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (T* found = findUnder<T>(static_cast<CCNode*>(children->objectAtIndex(i)))) {
            return found;
        }
    }
    return nullptr;
}

QNScene* currentScene()
{
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    return game ? game->getScene() : nullptr;
}

CCNode* root()
{
    QNScene* scene = currentScene();
    return scene ? scene->getCCScene() : nullptr;
}

CCNode* overlay() { return CCDirector::sharedDirector()->getOverlayNode(); }

// Found over the GL view first, then in the running scene.
template <typename T> T* shown()
{
    T* view = findUnder<T>(overlay());
    return view ? view : findUnder<T>(root());
}

GameScene* stage() { return dynamic_cast<GameScene*>(currentScene()); }
FightScene* fight() { return dynamic_cast<FightScene*>(currentScene()); }
GameSceneUIMgr* ui() { return stage() ? stage()->getUIMgr() : nullptr; }
StartMenuLayerBase* startMenu() { return findUnder<StartMenuLayerBase>(root()); }
StageSelectLayerBase* map() { return findUnder<StageSelectLayerBase>(root()); }
OptionsLayerBase* options() { return findUnder<OptionsLayerBase>(root()); }

// A layout panel's button as its menu dispatches it: the panel's click hook
// with an item of the button's tag.
template <typename Panel> void press(Panel* panel, int tag)
{
    if (!panel) {
        return;
    }
    CCMenuItem item;
    item.setTag(tag);
    panel->onMenuItemClicked(&item);
}

void tapMenu(int tag) { press(startMenu(), tag); }

PauseMenuLayerBase* pauseMenu()
{
    CCNode* scene = root();
    return scene ? dynamic_cast<PauseMenuLayerBase*>(scene->getChildByTag(GameSceneBase::kPauseMenuTag)) : nullptr;
}

// The pause menu with its buttons, over paused play.
bool pauseMenuUp()
{
    auto* scene = dynamic_cast<GameSceneBase*>(currentScene());
    return scene && scene->isPaused() && up(pauseMenu()) && pauseMenu()->getChildByTag(PauseMenuLayerBase::kButtonsTag);
}

void pauseAndPress(int tag)
{
    if (stage()) {
        stage()->pauseGame();
    }
    press(pauseMenu(), tag);
}

bool nothing() { return true; }
bool playing() { return stage() && !stage()->isPaused() && !stage()->isLeaving(); }
bool inStage() { return stage() && !stage()->isLeaving(); }

TutorialSessionController* tutorial() { return TutorialSessionController::runningIn(stage()); }

// The first game's tutorial, begun as its opening dialog's first button
// begins it.
void beginTutorial()
{
    if (!stage() || !ui()) {
        return;
    }
    stage()->setTutorial(true);
    ui()->showTutorialBegin();
    ui()->startTutorial();
}

CCNode* tutorialTextBox()
{
    CCNode* scene = root();
    return scene ? scene->getChildByTag(TutorialSessionController::kTextBoxTag) : nullptr;
}

bool instructionBarUp()
{
    TutorialSessionController* running = tutorial();
    CCNode* bar = running ? running->getHintPanel() : nullptr;
    // Before the first box the bar stands too, but only for the moment the
    // opening step's timer leaves it: the bar the player plays under comes
    // once that box is closed.
    return running && running->getCurrentStep() >= 2 && up(bar) && !up(tutorialTextBox())
        && !up(ui()->getTutorialSkipDialog());
}

// Runs the tutorial on to the step, once its first text box is up: the
// opening step's timer has fired then, and would otherwise run the step
// after its own over the one jumped to.
void tutorialToStep(int step)
{
    TutorialSessionController* running = tutorial();
    if (running && running->getCurrentStep() >= 1 && running->getCurrentStep() < step) {
        running->jumpToStep(step, true);
    }
}

// The first chapter's bar follows its text box, which a tap on play closes
// once it has been up long enough.
void closeTextBoxAsATapDoes()
{
    auto* box = dynamic_cast<TutorialHintLayer*>(tutorialTextBox());
    if (box && box->isClosable()) {
        box->close();
    }
}

bool tutorialGoesOn() { return tutorial() && inStage(); }

bool gameCenterScreenUp() { return up(shown<GameCenterScreen>()); }

RootViewControllerBase* rootViewController()
{
    return CCDirectorAddition::sharedDirectorAddition()->currentRootViewController();
}

EBProductViewController* goodsShop()
{
    RootViewControllerBase* root = rootViewController();
    return root ? root->ebProductViewController() : nullptr;
}

bool goodsShopIn() { return goodsShop() && up(goodsShop()) && !goodsShop()->isAnimating(); }
// The root view controller lets the shop go only once it is in: a shop
// still over the GL view without it is sliding out.
bool goodsShopLeaving()
{
    auto* shop = findUnder<EBProductViewController>(overlay());
    return up(shop) && shop != goodsShop();
}

bool weiboLoginUp() { return up(shown<WBOauthView>()); }

bool moreGamesUp()
{
    TMMoreGameController* games = TMMoreGameController::sharedController();
    return games && games->moreGameViewIsShowing();
}

TMUCRegisterView* registerForm() { return findUnder<TMUCRegisterView>(overlay()); }
bool registerFormUp() { return up(registerForm()); }

// The rate prompt is the application's alert.
bool ratePromptUp()
{
    AppDelegateBase* application = AppDelegateBase::sharedAppDelegate();
    wrapper::CCAlertView* alert = application ? application->getAlertView() : nullptr;
    return alert && up(alert->getDialog());
}

// The builder of the ad server's event ads.
TMCreateAdView* eventAds() { return TMAdEvent::shareTMAdEvent().tmCreateAdView(); }

// An event ad as the ad server serves it: a panel at the top of play whose
// link is the ad library's command.
void serveEventAd(const std::string& command)
{
    eventAds()->newEventAdWithData(R"({"result":1,"err":0,"pos":"140,10","size":"200x60","fullscr":0,)"
                                   R"("datas":[{"type":"4ad","body":"<title>Velorin Deluxe</title>)"
                                   R"(<a href='tessimo://jsctrl/?)"
        + command + R"('>Deluxe</a>"}]})");
}

// The served ad's panel, once it is up, tapped: its link runs the command.
void tapServedAd()
{
    TMWebPanel* panel = eventAds()->eventAdView();
    if (up(panel) && panel->isLoaded()) {
        panel->followFirstLink();
    }
}

TMWebPanel* fullScreenAdPage()
{
    TMBigHandler* bridge = eventAds()->bigHandler();
    return bridge && bridge->fullAd() ? bridge->newWebView() : nullptr;
}

TMMoviePlayer* adVideo()
{
    TMVideoController* video = eventAds()->videoController();
    return video ? video->movieController() : nullptr;
}

// Where a caught chest fish leaves its chest: the middle of play.
CCPoint chestPoint() { return CCPoint(CCDirector::sharedDirector()->getWinSize().width / 2, 160); }

ChestGameLayer* chestRound() { return ui() ? ui()->getChestGameLayer() : nullptr; }

const std::vector<CatalogueView> kViews = {
    // The main menu and what opens over it.
    { "the start menu", Place::kMainMenu, CatalogueView::kPlace, "StartMenuLayerBase", [] { },
        [] { return up(startMenu()); }, nothing },
    { "Trophies", Place::kMainMenu, CatalogueView::kCloses, "GameCenterScreen",
        [] { tapMenu(StartMenuLayerBase::kAchievementsTag); }, gameCenterScreenUp, nothing },
    { "Ranking", Place::kMainMenu, CatalogueView::kCloses, "GameCenterScreen",
        [] { tapMenu(StartMenuLayerBase::kLeaderboardTag); }, gameCenterScreenUp, nothing },
    { "the Share side menu", Place::kMainMenu, CatalogueView::kCloses, "StartMenuLayerBase",
        [] { tapMenu(StartMenuLayerBase::kLeftMenuTag); },
        [] { return startMenu() && !startMenu()->isLeftMenuClosed(); }, nothing },
    { "the More side menu", Place::kMainMenu, CatalogueView::kCloses, "StartMenuLayerBase",
        [] { tapMenu(StartMenuLayerBase::kRightMenuTag); },
        [] { return startMenu() && !startMenu()->isRightMenuClosed(); }, nothing },
    { "the options", Place::kMainMenu, CatalogueView::kCloses, "OptionsLayerBase",
        [] { tapMenu(StartMenuLayerBase::kSettingsTag); }, [] { return up(options()); }, nothing },
    { "about, over the options", Place::kMainMenu, CatalogueView::kCloses, "AboutLayerBase",
        [] {
            tapMenu(StartMenuLayerBase::kSettingsTag);
            press(options(), 1);
        },
        [] { return options() && options()->getChildByTag(OptionsLayerBase::kAboutTag); },
        [] { return up(options()); } },
    { "how to play", Place::kMainMenu, CatalogueView::kCloses, "HowToPlayLayerBase",
        [] { tapMenu(StartMenuLayerBase::kHowToPlayTag); },
        [] { return up(findUnder<HowToPlayLayerBase>(root())); }, nothing },
    { "the promotion panel", Place::kMainMenu, CatalogueView::kCloses, "BackKeyLayer",
        [] { tapMenu(StartMenuLayerBase::kPromotionTag); },
        [] { return startMenu() && up(startMenu()->getPromotionPanel()); }, [] { return up(startMenu()); } },
    { "the stage map", Place::kMainMenu, CatalogueView::kCloses, "StageSelectLayerBase",
        [] { tapMenu(StartMenuLayerBase::kStageSelectTag); }, [] { return up(map()); }, nothing },
    // The hint fades by itself; the key is the map's under it.
    { "the stage hint, over the stage map", Place::kMainMenu, CatalogueView::kPlace, "StageSelectLayerBase",
        [] {
            tapMenu(StartMenuLayerBase::kStageSelectTag);
            if (map()) {
                map()->showStageHint(nullptr);
            }
        },
        [] { return up(map()); }, nothing },
    { "the unlock dialog, over the stage map", Place::kMainMenu, CatalogueView::kCloses, "UnLockStageLayerBase",
        [] {
            tapMenu(StartMenuLayerBase::kStageSelectTag);
            if (map()) {
                map()->openUnlockDialog(2);
            }
        },
        [] { return map() && up(map()->getUnlockDialog()); }, [] { return up(map()); } },
    { "the Weibo login panel, from the main menu", Place::kMainMenu, CatalogueView::kCloses, "WBOauthView",
        [] { tapMenu(StartMenuLayerBase::kWeiboTag); }, weiboLoginUp, [] { return up(startMenu()); } },
    { "the goods shop", Place::kMainMenu, CatalogueView::kCloses, "EBProductViewControllerBase",
        [] {
            if (startMenu()) {
                startMenu()->onLottery(nullptr);
            }
        },
        goodsShopIn, [] { return up(startMenu()); }, nullptr, nullptr, goodsShopLeaving },
    // The end of the run during the shop's slide-out.
    { "the goods shop, sliding out", Place::kMainMenu, CatalogueView::kPlace, "EBProductViewControllerBase",
        [] {
            if (startMenu()) {
                startMenu()->onLottery(nullptr);
            }
        },
        goodsShopIn, nothing, nullptr,
        [] {
            if (goodsShop()) {
                goodsShop()->dismiss();
            }
        } },
    { "the account form", Place::kMainMenu, CatalogueView::kCloses, "TMUCPanelView",
        [] { AccountPanels::shared().openRegisterView(isPad()); }, registerFormUp,
        [] { return up(startMenu()); } },
    { "the account form's alert", Place::kMainMenu, CatalogueView::kCloses, "TMUCAlertView",
        [] {
            TMUCRegisterView* form = AccountPanels::shared().openRegisterView(isPad()) ? registerForm() : nullptr;
            // Submitted empty, the form's check answers with its alert.
            press(form, TMUCRegisterView::kSubmitTag);
        },
        [] { return registerForm() && up(registerForm()->alertView()); }, registerFormUp },
    { "the account panel", Place::kMainMenu, CatalogueView::kCloses, "TMUCPanelView",
        [] { AccountPanels::shared().openUserInfoView(isPad()); },
        [] { return up(findUnder<TMUCUserInfoView>(overlay())); }, [] { return up(startMenu()); } },
    // The account panel sliding out at the end of the run.
    { "the account form, sliding out", Place::kMainMenu, CatalogueView::kPlace, "TMUCPanelView",
        [] { AccountPanels::shared().openRegisterView(isPad()); }, registerFormUp, nothing, nullptr,
        [] { press(registerForm(), TMUCRegisterView::kCancelTag); } },
    // Its key is the prompt's "later" answer: the player is asked again
    // another time, never turned away for good by a key.
    { "the rate prompt", Place::kMainMenu, CatalogueView::kCloses, "AlertViewLayer",
        [] {
            if (AppDelegateBase* application = AppDelegateBase::sharedAppDelegate()) {
                application->showRatePrompt();
            }
        },
        ratePromptUp, [] { return GamePreference::sharedGamePreference()->getRate(); } },
    { "two players", Place::kTwoPlayers, CatalogueView::kPlace, "KeypadLayer", [] { },
        [] { return fight() != nullptr; }, nothing },
    // The round's time run out. Its key is the round's own, which leaves for
    // the main menu from the panel as from play.
    { "the two players' game-over panel", Place::kTwoPlayers, CatalogueView::kPlace, "KeypadLayer",
        [] {
            if (fight()) {
                fight()->setRoundClock(201);
            }
        },
        [] { return fight() && fight()->isGameOver() && up(fight()->getGameOverPanel()); }, nothing },
    { "the two players' pause menu", Place::kTwoPlayers, CatalogueView::kCloses, "PauseMenuLayerBase",
        [] {
            if (fight()) {
                fight()->getScoreBar(1)->onPauseButton(nullptr);
            }
        },
        [] { return fight() && fight()->isPaused() && up(pauseMenu()); },
        [] { return fight() && !fight()->isPaused(); } },

    // Stage 1 and what opens over its play.
    { "play", Place::kStage, CatalogueView::kPlace, "ScoreBarLayerBase", [] { }, inStage, nothing },
    { "the music picker", Place::kStage, CatalogueView::kCloses, "MusicPickerView",
        [] { ShellPort::shared().showMusicPicker(); },
        [] { return rootViewController() && up(rootViewController()->modalViewController()); }, playing },
    { "the music panel", Place::kStage, CatalogueView::kCloses, "MusicManagerLayerBase",
        [] {
            if (stage()) {
                stage()->getScoreBar()->onMusicButton(nullptr);
            }
        },
        [] { return MusicManagerLayerBred::sharedMusicManagerLayer()->isPanelShown(); }, playing },
    { "the share panel", Place::kStage, CatalogueView::kCloses, "ShareImageLayer",
        [] { ui()->showShareImage(); },
        [] { return up(root()->getChildByTag(GameSceneUIMgr::kSharePanelTag)); }, playing },
    { "the Weibo login panel", Place::kStage, CatalogueView::kCloses, "WBOauthView",
        [] {
            ui()->showShareImage();
            press(findUnder<ShareImageLayer>(root()), ShareImageLayer::kSinaWeibo);
        },
        weiboLoginUp, [] { return up(root()->getChildByTag(GameSceneUIMgr::kSharePanelTag)); } },
    { "the More Games panel", Place::kStage, CatalogueView::kCloses, "TMMoreGameView",
        [] {
            // The game server's configuration that picks this panel for the
            // score bar's free-coins button.
            GameSetting::sharedGameSetting()->setFreeCoinsAdType(5);
            if (stage()) {
                stage()->getScoreBar()->openMoreGames();
            }
        },
        moreGamesUp, inStage },
    { "the notice board", Place::kStage, CatalogueView::kCloses, "GameNoticeLayer",
        [] {
            auto* notice = new GameNoticeLayer();
            notice->initNoticeBoard();
            notice->release();
        },
        [] { return up(root()->getChildByTag(GameNoticeLayer::kBoardTag)); }, playing },
    { "the daily board", Place::kStage, CatalogueView::kCloses, "BaseBoardLayer",
        [] {
            // Shown as a stage shows the day's board when it is due (the
            // day's own may have been seen already).
            if (stage()) {
                stage()->setPendingBoard(DRLayer::create(std::make_shared<DRRewardModel>()));
                stage()->showPendingBoard();
            }
        },
        [] { return up(root()->getChildByTag(GameSceneBase::kPendingBoardTag)); }, inStage },
    { "the pause menu", Place::kStage, CatalogueView::kCloses, "PauseMenuLayerBase",
        [] { stage()->pauseGame(); }, pauseMenuUp, playing },
    { "the stage map, from the pause menu", Place::kStage, CatalogueView::kCloses, "StageSelectLayerBase",
        [] { pauseAndPress(PauseMenuLayerBase::kStageSelect); }, [] { return up(map()); }, pauseMenuUp },
    { "the unlock dialog, from the pause menu's stage map", Place::kStage, CatalogueView::kCloses,
        "UnLockStageLayerBase",
        [] { pauseAndPress(PauseMenuLayerBase::kStageSelect); },
        [] { return map() && up(map()->getUnlockDialog()); }, [] { return up(map()); },
        // The map comes once the pause menu has made way.
        [] {
            if (up(map()) && !map()->getUnlockDialog()) {
                map()->openUnlockDialog(3);
            }
        } },
    { "the options, from the pause menu", Place::kStage, CatalogueView::kCloses, "OptionsLayerBase",
        [] { pauseAndPress(PauseMenuLayerBase::kOptions); }, [] { return up(options()); }, pauseMenuUp },
    { "the shop", Place::kStage, CatalogueView::kCloses, "ShopLayerBase",
        [] {
            if (stage()) {
                stage()->getScoreBar()->openShopFromBar();
            }
        },
        [] { return up(findUnder<ShopLayerBase>(root())); }, inStage },
    { "the enter-shop prompt", Place::kStage, CatalogueView::kCloses, "TutorialConfirmLayer",
        [] { ui()->showEnterShopPrompt(); }, [] { return up(ui()->getEnterShopDialog()); },
        [] { return inStage() && !findUnder<ShopLayerBase>(root()); } },
    { "the new-stage prompt", Place::kStage, CatalogueView::kCloses, "TutorialConfirmLayer",
        [] {
            setBoolSetting("beAskTurnScene2", false);
            PlayerActorBase::sharedPlayerActor()->setLevel(5);
            stage()->showLevelUpPrompt();
        },
        [] { return up(ui()->getStage2Dialog()); }, inStage },
    // A dialog on the scene's root, over the whole of play as the scene's
    // other dialogs stand.
    { "the laser storage offer", Place::kStage, CatalogueView::kCloses, "TutorialConfirmLayer",
        [] {
            setIntegerSetting("k_supperWeaponNum", 0);
            setBoolSetting("k_isBuyedSupperWeaponSave", false);
            stage()->getScoreBar()->onSpecialWeaponButton(nullptr);
        },
        [] {
            CCNode* dialog = stage()->getScoreBar()->getConfirmDialog();
            return up(dialog) && dialog->getParent() == root();
        },
        [] { return inStage() && !getBoolSetting("k_isBuyedSupperWeaponSave", false); } },
    // Its cancel button is Skip, which asks first.
    { "the tutorial's opening dialog", Place::kStage, CatalogueView::kCloses, "TutorialConfirmLayer",
        [] {
            stage()->setTutorial(true);
            ui()->showTutorialBegin();
        },
        [] { return up(ui()->getTutorialBeginDialog()) && !up(ui()->getTutorialSkipDialog()); },
        [] { return up(ui()->getTutorialBeginDialog()); } },
    { "the tutorial's skip confirmation", Place::kStage, CatalogueView::kCloses, "TutorialConfirmLayer",
        [] {
            stage()->setTutorial(true);
            ui()->showTutorialBegin();
            ui()->showTutorialSkipConfirm();
        },
        [] { return up(ui()->getTutorialSkipDialog()); },
        [] { return up(ui()->getTutorialBeginDialog()) && stage()->isTutorial(); } },
    // A caught chest fish's chest, touched: play pauses under the round, and
    // the key is play's own, which does nothing while play is paused.
    { "the chest round", Place::kStage, CatalogueView::kPlace, "ScoreBarLayerBase",
        [] {
            FishServices::shared().setChestOrigin(0, chestPoint());
            if (stage()) {
                stage()->releaseChestDrops();
            }
        },
        [] { return chestRound() && chestRound()->getState() == ChestGameLayerBase::kPresenting; }, nothing,
        [] {
            if (stage() && chestRound() && chestRound()->getState() == ChestGameLayerBase::kIdle) {
                stage()->onTouchBegan(nullptr, chestPoint(), 0);
            }
        } },
    // The page a served ad's command opens over play; its key is its close
    // mark's.
    { "the full-screen ad page", Place::kStage, CatalogueView::kCloses, "TMWebPanel",
        [] { serveEventAd("type=html&mode=fullscreen&url=http://ads.velorin.test/deluxe"); },
        [] { return up(fullScreenAdPage()); }, playing, tapServedAd },
    // The video a served ad's command starts over play; its key is its
    // close button's, which comes as the video starts.
    { "the ad's video player", Place::kStage, CatalogueView::kCloses, "TMMoviePlayer",
        [] { serveEventAd("type=video&url=http://ads.velorin.test/deluxe.mp4"); },
        [] { return up(adVideo()) && eventAds()->videoController()->closeButton(); }, playing, tapServedAd },
    // While it runs, the key is its panels' (walked with them below).
    { "the tutorial", Place::kStage, CatalogueView::kPlace, "BackKeyLayer", beginTutorial,
        [] { return tutorial() != nullptr; }, nothing },
    // The box's key answers as the box's own button: the tutorial goes on.
    // Like a tap, the key does nothing in the box's first seconds, so the
    // box counts as open once it can be closed.
    { "the tutorial's text box", Place::kStage, CatalogueView::kCloses, "TutorialHintLayer", beginTutorial,
        [] {
            auto* box = dynamic_cast<TutorialHintLayer*>(tutorialTextBox());
            return up(box) && box->isClosable();
        },
        tutorialGoesOn },
    // The key on the bar offers the skip confirmation, as the skip button
    // does; the tutorial is not dropped on a key.
    { "the tutorial's instruction bar", Place::kStage, CatalogueView::kCloses, "BackKeyLayer",
        beginTutorial, instructionBarUp,
        [] { return up(ui()->getTutorialSkipDialog()) && tutorialGoesOn(); }, closeTextBoxAsATapDoes },
    { "the tutorial's closing board", Place::kStage, CatalogueView::kCloses, "BackKeyLayer",
        beginTutorial, [] { return tutorial() && up(tutorial()->getEndPanel()); }, inStage,
        [] { tutorialToStep(23); } },
};

} // namespace

const std::vector<CatalogueView>& ViewCatalogue::views() { return kViews; }

const CatalogueView* ViewCatalogue::find(const std::string& name)
{
    for (const CatalogueView& view : kViews) {
        if (name == view.name) {
            return &view;
        }
    }
    return nullptr;
}

bool ViewCatalogue::placeIsUp(CatalogueView::Place place)
{
    QNScene* scene = currentScene();
    // Out of a transition, the scene's own node is the one running.
    if (!scene || CCDirector::sharedDirector()->getRunningScene() != scene->getCCScene()) {
        return false;
    }
    switch (place) {
    case Place::kMainMenu:
        // The launch image has faded and the menu's session has started
        // (the Game Center's player signs in with it).
        return dynamic_cast<MainMenuSceneBase*>(scene) && startMenu()
            && !scene->getMainLayer()->getChildByTag(MainMenuSceneBase::kSplashCoverTag);
    case Place::kStage:
        return stage() && !fight() && ui() && !stage()->isLeaving();
    case Place::kTwoPlayers:
        // Past the countdown, which holds the round paused.
        return fight() && !fight()->isPaused();
    }
    return false;
}
