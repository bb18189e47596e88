// The start menu: the buttons over the main menu's water, as
// "GUI_GameStartMenuLayer.ccb" lays them out. From it the player starts the
// last stage played, opens the stage map, the two-player game, the panels
// (how to play, settings, promotion), the game centre's views, the shares,
// the support mail and the goods lottery; two side menus fold out with
// more buttons, and the version stands in the bottom-right corner.
//
// The panels it opens share one protocol with the main menu scene: the
// scene's panel-open flag is set, this layer hides, a copy of its sparkles
// goes on the scene's main layer under a dimmer (tag 19902), and the panel
// sits above at z 100. The panel undoes all of it when it closes.
#pragma once

#include <array>
#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

namespace engine2d {
class CCMenuItem;
class CCNode;
class CCSprite;
}

class LogoWaveLayer;
class MainMenuSceneBase;

class StartMenuLayerBase : public engine2d::CObject {
public:
    // The layout's members, in the order the layout lists them.
    enum Member {
        kNewGameItem,
        kSceneItem,
        kFightItem,
        kAchieveItem,
        kRankItem,
        kHelpItem,
        kSettingItem,
        kStartMenu,
        kItemSprite,
        kItemSprite1,
        kItemSprite2,
        kItemSprite3,
        kItemSprite4,
        kItemSprite5,
        kItemSprite6,
        kItemSprite7,
        kItemSprite8,
        kLizhi1Point,
        kLizhi2Point,
        kLizhi3Point,
        kLizhi4Point,
        kLizhi5Point,
        kLizhi6Point,
        kMailSp,
        kSttingSp,
        kMemberCount
    };
    static constexpr std::array<const char*, kMemberCount> kMemberNames = { "newGameItem", "sceneItem",
        "fightItem", "achieveItem", "rankItem", "helpItem", "settingItem", "startMenu", "itemSprite",
        "itemSprite1", "itemSprite2", "itemSprite3", "itemSprite4", "itemSprite5", "itemSprite6", "itemSprite7",
        "itemSprite8", "m_lizhi1_Point", "m_lizhi2_Point", "m_lizhi3_Point", "m_lizhi4_Point", "m_lizhi5_Point",
        "m_lizhi6_Point", "m_mailSp", "m_sttingSp" };
    static constexpr const char* kLayoutFile = "GUI_GameStartMenuLayer.ccb";

    // The buttons' tags, the contract with the layout.
    enum ButtonTag {
        kStartTag = 1,
        kStageSelectTag = 2,
        kVersusTag = 3,
        kAchievementsTag = 4,
        kLeaderboardTag = 5,
        kHowToPlayTag = 6,
        kSettingsTag = 7,
        kPromotionTag = 8,
        kWeiboTag = 9,
        kTwitterTag = 10,
        kFacebookTag = 11,
        kMailTag = 12,
        kLeftMenuTag = 20,
        kRightMenuTag = 21,
    };
    // Tags on the main menu scene's main layer.
    static constexpr int kLayerTag = 1;
    static constexpr int kLayerZ = 10;
    static constexpr int kDimmerTag = 19902;
    static constexpr int kDimmerZ = 99;
    static constexpr int kPanelZ = 100;
    static constexpr int kStageSelectLayerTag = 1313;
    static constexpr int kFirstParticleTag = 4567; // to 4570
    // The layout's own menu, whose touches the scene turns off under a panel.
    static constexpr int kMenuTag = 997;
    // The title layer's inner layer on this layer.
    static constexpr int kWaveInnerTag = 998;
    // On the promotion panel: the gem tip's banner and the two-player picture.
    static constexpr int kPromotionTipTag = 1;
    static constexpr int kPromotionAdvertTag = 2;
    static constexpr int kSideMenuLeftCount = 5;
    static constexpr int kSideMenuRightCount = 4;

    // Side menus closed, menu enabled, the player in the start menu.
    StartMenuLayerBase();
    // Lets the title layer go, drops unused textures; the player leaves the
    // start menu.
    ~StartMenuLayerBase() override;

    // The creator registered as "StartMenuLayerBase" and "StartMenuLayer":
    // a new layer owned by the caller.
    static engine2d::CCObject* create();
    // Registers the start menu's classes with the class registry.
    static void registerClasses();
    // The start menu read from its layout (name resolved), autoreleased;
    // null when the layout is refused.
    static StartMenuLayerBase* createFromLayout();

    void registerMemberSetters() override;
    // Runs init.
    void onNodeLoaded() override;
    // Dispatches by the sender's tag while the menu is enabled.
    void onMenuItemClicked(engine2d::CCObject* sender) override;

    // Keypad, title layer, lottery button, sparkles, version label. True
    // even when the layer's own init fails (then nothing is built).
    bool init() override;
    // Folds an open side menu; else the global purge, unless a panel is
    // open.
    void keyBackClicked() override;

    LogoWaveLayer* getWaveLayer() const { return m_waveLayer; }
    // Retains the new layer and releases the old one.
    void setWaveLayer(LogoWaveLayer* layer);

    // The buttons' operations.
    void onStart();
    void onStageSelect();
    void onVersus();
    void onAchievements();
    void onLeaderboard();
    void onHowToPlay();
    void onSettings();
    void showPromotionPanel();
    void onClosePromotionPanel(engine2d::CCObject* sender);
    void shareToSinaWeibo();
    void shareToTwitter();
    void shareToFacebook();
    void sendMail();
    void onLottery(engine2d::CCObject* sender);

    // Side menus.
    void toggleLeftMenu();
    void toggleRightMenu();
    void openLeftMenu();
    void closeLeftMenu();
    void openRightMenu();
    void closeRightMenu();
    void closeSideMenus();
    bool isLeftMenuClosed() const { return m_leftMenuClosed; }
    bool isRightMenuClosed() const { return m_rightMenuClosed; }
    bool isMenuEnabled() const { return m_menuEnabled; }

    // The four sparkles at the layout's markers: on this layer without a
    // parent, else on the parent tagged 4567 to 4570.
    void addMenuParticles(engine2d::CCNode* parent);
    // Takes the tagged sparkles off the main menu scene's main layer, when
    // the main menu scene is the current scene.
    static void removeMenuParticles();
    void showLotteryButton();

    // The current scene when it is the main menu scene, else null.
    static MainMenuSceneBase* currentMainMenuScene();
    // A panel may open: no current scene, or one without an open panel.
    static bool noPanelOpen();
    // The panel protocol over the main menu scene: the scene's panel-open
    // flag, the start menu (tag 1) hidden or shown, the sparkles' copy on
    // the main layer and the dimmer. Closing does nothing to a scene that is
    // not the current main menu scene.
    static void openPanel(MainMenuSceneBase* scene);
    static void closePanel();

    engine2d::CCNode* member(Member which) const { return m_members[which]; }
    engine2d::CCSprite* getPromotionPanel() const { return m_promotionPanel; }
    engine2d::CCMenuItem* getLotteryItem() const { return m_lotteryItem; }

private:
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);
    // The button's operation, then the side menus fold (except for the
    // toggles).
    void dispatch(int tag);
    void addLotteryButton();
    void addVersionLabel();
    void runItemOpenAction(engine2d::CCNode* item, float delay);
    void runItemCloseAction(engine2d::CCNode* item, float delay);
    void onPromotionPanelGone();
    void sendAnalytics(const char* event) const;

    std::string m_text;
    bool m_leftMenuClosed = true;
    bool m_rightMenuClosed = true;
    LogoWaveLayer* m_waveLayer = nullptr; // retained
    // On its own layer, which takes the back key, on the scene's main layer.
    engine2d::CCSprite* m_promotionPanel = nullptr;
    engine2d::CCMenuItem* m_promotionCloseItem = nullptr;
    engine2d::CCMenuItem* m_lotteryItem = nullptr;
    bool m_menuEnabled = true;
    std::array<engine2d::CCNode*, kMemberCount> m_members {}; // children of the layout
};
