// A world for the more-games library's tests: the ad library's world with the
// cross-promotion server on the loopback server, a panel that records what
// the controller asks of it, an alert that records its message, and a game
// that records the coins it is granted. Afterwards every shared object of the
// library is let go of.
#pragma once

#include "sdk/moregames/TMMAdDataManager.h"
#include "sdk/moregames/TMMDataFetcher.h"
#include "sdk/moregames/TMMRewardManager.h"
#include "sdk/moregames/TMMoreGameController.h"

#include "tests/sdk/SdkFixture.h"
#include "tests/support/CrossPromotionEndpoints.h"

#include <functional>
#include <string>
#include <vector>

namespace velorin_test {

class RecordingMoreGamesPanel : public TMMoreGameViewProtocol {
public:
    void show() override { ++shows; }
    void close() override
    {
        ++closes;
        if (TMMoreGameController* controller = TMMoreGameController::sharedController()) {
            controller->setMoreGameViewIsShowing(false);
        }
    }
    void loadViewByADData(
        const std::vector<std::shared_ptr<TMMAdObject>>& ads, const std::shared_ptr<TMMPublisher>&) override
    {
        loads.push_back(ads.size());
    }
    void addAdsDisplayedCount() override { ++displayCounts; }

    int shows = 0;
    int closes = 0;
    int displayCounts = 0;
    // The number of games of each list the panel was given.
    std::vector<std::size_t> loads;
};

class RecordingCoinsGame : public TMMDelegate {
public:
    void rewardVirtualCurrency(int coins) override
    {
        if (onCredit) {
            onCredit();
        }
        grants.push_back(coins);
    }
    bool keepsVirtualCurrency() const override { return keeps; }
    std::vector<int> grants;
    bool keeps = true;
    // Runs as the coins are being credited, before the game has saved them.
    std::function<void()> onCredit;
};

class MoreGamesTest : public SdkTest {
protected:
    static constexpr const char* kAppId = "app7";

    void SetUp() override
    {
        SdkTest::SetUp();
        TMMoreGameController::setViewFactory(
            [this](engine2d::CCNode*, bool, int, const engine2d::CCSize&) -> TMMoreGameViewProtocol* {
                ++panelsMade;
                return &panel;
            });
        TMMoreGameController::setAlertPresenter(
            [this](const std::string& table, const std::string& key, std::function<void()> dismissed) {
                alerts.push_back(table + "/" + key);
                dismissAlert = std::move(dismissed);
            });
    }

    void TearDown() override
    {
        TMMoreGameController::purgeShared();
        TMMoreGameController::setViewFactory(nullptr);
        TMMoreGameController::setAlertPresenter(nullptr);
        SdkTest::TearDown();
    }

    TMMoreGameController& controller() { return TMMoreGameController::initializeWithAppID(kAppId, &game); }
    TMMAdDataManager& dataManager() { return TMMAdDataManager::initializeWithAppID(kAppId); }
    TMMDataFetcher& store() { return TMMDataFetcher::sharedFetcher(); }

    // A new launch: the library's objects are made again from the store.
    void relaunch()
    {
        TMMoreGameController::purgeShared();
        engine2d::UserDefaults::resetStandardUserDefaults();
    }

    // The stored games' ids in list order.
    std::vector<std::string> storedIds()
    {
        std::vector<std::string> ids;
        for (const auto& ad : store().fetchAds()) {
            ids.push_back(ad->app_id);
        }
        return ids;
    }

    static Reply replyOf(int status, std::string body, std::string contentType = "application/json")
    {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.contentType = std::move(contentType);
        return reply;
    }
    static Json::Value listReply(
        const std::vector<Json::Value>& games, const Json::Value& appinfo = Json::Value())
    {
        Json::Value reply(Json::objectValue);
        if (!appinfo.isNull()) {
            reply["appinfo"] = appinfo;
        }
        reply["adlist"] = Json::Value(Json::arrayValue);
        for (const Json::Value& game : games) {
            reply["adlist"].append(game);
        }
        return reply;
    }
    static Json::Value listedGame(const std::string& appid, const std::string& pos = "1")
    {
        CrossPromotionEndpoints::Game game;
        game.appid = appid;
        game.pos = pos;
        return CrossPromotionEndpoints::game(game);
    }

    CrossPromotionEndpoints endpoints { server };
    ScopedEnv crossPromotion { "VELORIN_SETTING_CrossPromotionServer", endpoints.baseUrl().c_str() };
    RecordingMoreGamesPanel panel;
    RecordingCoinsGame game;
    int panelsMade = 0;
    std::vector<std::string> alerts;
    std::function<void()> dismissAlert;
};

} // namespace velorin_test
