// Install rewards. A download tap on a rewarding game records a pending
// reward; a pass (at launch and on every return to the foreground) asks the
// cross-promotion server about each pending record whose hash holds, grants
// the coins of all the records it clears in one call to the game, then
// reports each payment. One pass runs at a time.
#pragma once

#include "sdk/moregames/TMMJSONLoader.h"
#include "sdk/moregames/TMMRewardRecord.h"

#include <memory>
#include <string>
#include <vector>

class TMMRewardManager final : public TMMJSONLoaderDelegate {
public:
    enum Tag { kCheckTag = 0, kReportTag = 1 };
    static constexpr double kTimeoutSeconds = 20.0;

    static TMMRewardManager& sharedManager();
    static void purgeShared();

    // A download tap: a pending record unless the advertised game has one in
    // any state, or an id is missing, or the reward is below one coin.
    void dealWithReward(const std::string& appid, const std::string& clickedAppid, int rewardCount);
    // Starts a pass for the publishing game, unless one is running.
    void doReward(const std::string& appid);
    bool isRewarding() const { return m_isRewarding; }

    // The record's stored sign matches its fields.
    static bool validateSign(const TMMRewardRecord& record);
    // The text the request's and the install check's signs cover.
    static std::string requestSignText(const std::string& appid, const std::string& advertiserOrRewarded);

    void JSONLoaderDidLoad(TMMJSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(TMMJSONLoader* loader, const TMMJSONLoaderError& error) override;

    ~TMMRewardManager();

private:
    TMMRewardManager() = default;
    void addRewardRecord(const std::string& appid, const std::string& clickedAppid, int rewardCount);
    void send(Tag tag, const std::string& appid, const std::shared_ptr<TMMRewardRecord>& record);
    void checkRewardSucceed(
        const Json::Value& result, const std::shared_ptr<TMMRewardRecord>& record, const std::string& appid);
    void checkCompleted();
    void rewardAfterChecking();
    void updateRewardSucceed(const Json::Value& result, TMMRewardRecord& record);
    struct Exchange {
        std::unique_ptr<TMMJSONLoader> loader;
        std::shared_ptr<TMMRewardRecord> record;
    };
    // Takes the loader's exchange out of the ones in flight; the loader goes
    // with it.
    Exchange take(TMMJSONLoader* loader);

    bool m_isRewarding = false;
    int m_rewardCount = 0;
    int m_totalRequests = 0;
    int m_completedRequests = 0;
    std::vector<std::shared_ptr<TMMRewardRecord>> m_completedRewardRecords;
    std::vector<Exchange> m_exchanges;
};
