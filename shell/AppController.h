// The platform-side application delegate: it hears the window's life-cycle
// events, runs the launch sequence that starts the application object
// (AppDelegateBase) and its frame loop, schedules the return reminders,
// reports the push token, hands opened URLs on, owns the loading panel's
// switches, sends the about screen's reward request and pays the more-games
// library's install rewards.
//
// One delegate lives as long as the process; sharedAppController answers it
// to the shell's bridges.
#pragma once

#include "engine2d/platform/ApplicationEvents.h"
#include "sdk/moregames/TMMDelegate.h"

#include <ctime>
#include <string>

namespace engine2d {
struct HttpResponse;
}

class AppController : public engine2d::ApplicationEvents, public TMMDelegate {
public:
    AppController();
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The delegate of the process, or null before it is made.
    static AppController* sharedAppController();

    // The launch sequence: statistics, the version's cache clearing, the GL
    // view, push registration, the application object's two launch phases,
    // the launch music. Runs once; false when there is no application
    // object to launch.
    bool didFinishLaunchingWithOptions();

    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
    void applicationDidReceiveMemoryWarning();

    // The push registration's answers (AppControllerReminders.cpp).
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& tokenDescription);
    void didFailToRegisterForRemoteNotificationsWithError(const std::string& error);

    // True unless the URL belongs to the sharing kit's callback scheme and
    // the kit refuses it.
    bool handleOpenURL(const std::string& url);

    // Return reminders and the token report (AppControllerReminders.cpp).
    void pushNotifacation();
    // Seconds by which a reminder at `date` moves into the local daytime.
    static long timerIntervalOffsetWithDate(std::time_t date);
    bool needSendDeviceTokenToServer();

    // The bundle's short version string.
    static std::string AppVersion();
    // The machine's hardware name.
    static std::string platform();

    // The user-defaults key that marks this version's caches as cleared.
    static std::string tagStringForVersion();
    bool shouldRemoveCacheFile();
    void removeCacheFile();
    void tagThisVersionDidRefreshCache();

    // The loading panel and the GL view's touch switch.
    void addProgressIndicator(const std::string& text);
    void showProgressIndicator();
    void hideProgressIndicator();
    void removeProgressIndicator();
    void setUserInteractionEnabled(bool enabled);
    void setIsPurchasing(bool purchasing);
    bool isPurchasing() const;

    // Grants n coins (n >= 1) with the reward message.
    void rewardVirtualCurrency(int n) override { grantRewardCoins(n); }
    bool keepsVirtualCurrency() const override;
    // The same for rewards that come with no application object at hand
    // (the offer wall's points, the account registration's reward).
    static void grantRewardCoins(int n);

    // The reward request and the completions of the delegate's own HTTP
    // requests (AppControllerReminders.cpp).
    void requestRedeem();
    void requestFinished(const engine2d::HttpResponse& response);
    void requestFailed(const engine2d::HttpResponse& response);

private:
    bool m_launched = false;
};
