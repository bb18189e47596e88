// The engine's application object: its first launch phase makes the game
// controller and logs the launch; the second migrates old data, applies the
// first-run defaults, counts the session, loads the player and starts the
// first scene. The delegate forwards the background and foreground events
// to it; the main menu starts its session through it; it answers the rate
// prompt, credits bought coin packs, tells of an unlocked stage and purges
// the game's shared objects once.
#pragma once

#include <memory>

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/platform/CCApplication.h"
#include "game/tutorial/TutorialStarter.h"
#include "game/ui/CCAlertView.h"
#include "online/OnlineServices.h"
#include "shell/AdLibraryPort.h"
#include "shell/CCRootViewController.h"
#include "shell/LocalGameCenter.h"
#include "shell/ShellServices.h"
#include "shell/UsageAnalytics.h"

class PlayerActorBase;

class AppDelegateBase : public engine2d::CCApplication,
                        public wrapper::CCAlertViewDelegate,
                        public engine2d::CCObject {
public:
    // harnessStage 1 to 3 enters that stage directly instead of the logo
    // scene (the command line's --stage); 0 is the normal start.
    explicit AppDelegateBase(int harnessStage = 0);
    ~AppDelegateBase() override;

    bool initInstance() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    engine2d::CCObject* getCCObject() override { return this; }
    // The rate prompt's buttons.
    void alertViewClickedButtonAtIndex(int index) override;

    // The shared application as this class, or null.
    static AppDelegateBase* sharedAppDelegate();

    // The main menu has opened: offline coins, volumes, the rate prompt's
    // count, the offer wall and the usage session.
    void openGame();
    void startMainMenuSession();
    void showRatePrompt();
    // Asks the offer wall for points when its state allows; returns 1.
    int refreshTapPoints();
    // A bought pack of n coins: into the stored record and the player.
    void creditPurchasedCoins(int n);
    void showStageUnlockedAlert();
    // With false, asks the bridges to purge, which calls back with true.
    // Only the first call with true acts.
    void purgeSharedObjects(bool purge);

    // This launch is the first one (no first-open time was stored).
    bool isFirstLaunch() const { return m_firstLaunch; }
    // The second launch phase has finished.
    static bool isLaunched();

private:
    // The usage event "curSessionOver" with this session's counters, which
    // start again from 0.
    void logSessionStatistics(PlayerActorBase& player);

    int m_harnessStage;
    bool m_firstLaunch = false;
    // The providers the shell installs into the game's ports at launch.
    ShellServices m_shell;
    OnlineServices m_online;
    UsageAnalytics m_analytics;
    AdLibraryPort m_ads;
    // Released by the global purge.
    std::unique_ptr<LocalGameCenter> m_gameCenter = std::make_unique<LocalGameCenter>();
    TutorialStarter m_tutorial;
    // The root view controller's holder, made in the second launch phase.
    std::unique_ptr<CCRootViewController> m_rootViewController;
};
