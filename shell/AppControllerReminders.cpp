// The application delegate's return reminders, push token and reward
// request.
#include "shell/AppController.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/PushRegistration.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UserDefaults.h"
#include "online/CoinsRewardManager.h"
#include "shell/DeviceTokenReport.h"
#include "shell/LaunchNotices.h"
#include "shell/LocalizedStrings.h"
#include "shell/ReturnReminders.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The reward request in flight; only its reply can credit coins.
std::shared_ptr<engine2d::HttpTransfer> g_rewardRequest;

// Set once a reward reply has credited coins: an install is rewarded once.
constexpr const char* kRewardCreditedKey = "RewardApplyCredited";

// A reply larger than this is no reward the server gives.
constexpr long kMaxRewardCoins = 100000;

// The coins a reward reply grants: a body of decimal digits alone (blanks
// around them allowed) with a value from 1 to kMaxRewardCoins; else 0.
int rewardCoinsOf(const engine2d::HttpResponse& response)
{
    if (!response.completed || response.status != 200) {
        return 0;
    }
    const std::string& body = response.body;
    const std::size_t start = body.find_first_not_of(" \t\r\n");
    const std::size_t end = body.find_last_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return 0;
    }
    const std::string digits = body.substr(start, end - start + 1);
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const long coins = std::strtol(digits.c_str(), nullptr, 10);
    return coins >= 1 && coins <= kMaxRewardCoins ? static_cast<int>(coins) : 0;
}

} // namespace

void AppController::pushNotifacation() { ReturnReminders::schedule(std::time(nullptr)); }

long AppController::timerIntervalOffsetWithDate(std::time_t date) { return ReturnReminders::daytimeShift(date); }

bool AppController::needSendDeviceTokenToServer() { return DeviceTokenReport::isDue(std::time(nullptr)); }

void AppController::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& tokenDescription)
{
    DeviceTokenReport::send(tokenDescription, std::time(nullptr));
}

void AppController::didFailToRegisterForRemoteNotificationsWithError(const std::string& error)
{
    engine2d::report("push registration failed: %s", error.c_str());
    engine2d::HttpRequest request;
    request.url = joinUrl(serverAddress(Server::RewardHost), ServerPath::kRegistrationFailure)
        + "?tokenid=" + engine2d::HttpClient::percentEncode(error);
    // Sent once and not waited for; the reply is not read.
    engine2d::HttpClient::start(std::move(request), [](const engine2d::HttpResponse&) { });
}

void AppController::requestRedeem()
{
    if (g_rewardRequest) {
        return;
    }
    if (engine2d::UserDefaults::standardUserDefaults().boolForKey(kRewardCreditedKey)) {
        engine2d::report("reward: this installation has had its reward");
        return;
    }
    engine2d::HttpRequest request;
    request.url = joinUrl(serverAddress(Server::RewardHost), ServerPath::kRewardApply)
        + "?udid=" + engine2d::HttpClient::percentEncode(engine2d::InstallId::get());
    g_rewardRequest = engine2d::HttpClient::start(std::move(request), [](const engine2d::HttpResponse& response) {
        if (AppController* controller = sharedAppController()) {
            if (response.completed) {
                controller->requestFinished(response);
            } else {
                controller->requestFailed(response);
            }
        }
        g_rewardRequest.reset();
    });
}

void AppController::requestFinished(const engine2d::HttpResponse& response)
{
    engine2d::UserDefaults& defaults = engine2d::UserDefaults::standardUserDefaults();
    if (!g_rewardRequest || defaults.boolForKey(kRewardCreditedKey)) {
        return;
    }
    const int coins = rewardCoinsOf(response);
    if (coins < 1) {
        engine2d::report("reward: the reply (status %d) grants nothing", response.status);
        return;
    }
    defaults.setBool(kRewardCreditedKey, true);
    defaults.synchronize();
    rewardVirtualCurrency(coins);
}

void AppController::requestFailed(const engine2d::HttpResponse& /*response*/)
{
    // The client has reported why; nothing is retried.
}

void startLaunchNotices(AppController& controller)
{
    ReturnReminders::reportDue(std::time(nullptr));
    const engine2d::PushRegistration::Result registration
        = engine2d::PushRegistration::registerForRemoteNotifications();
    if (registration.registered) {
        controller.didRegisterForRemoteNotificationsWithDeviceToken(registration.tokenDescription);
    } else {
        controller.didFailToRegisterForRemoteNotificationsWithError(registration.error);
    }
}
