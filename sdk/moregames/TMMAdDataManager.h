// The more-games list on the device: reads the publisher record and the
// listed games from the store, merges the list the cross-promotion server
// sends (each entry checked and signed on its own, so one bad entry costs
// only itself) and works out which games show an install reward.
#pragma once

#include "sdk/moregames/TMMAdObject.h"
#include "sdk/moregames/TMMPublisher.h"

#include <json/value.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TMMAdDataManager {
public:
    static constexpr const char* kLibraryVersion = "2.0";
    static constexpr const char* kCurrentLocalVersionKey = "kTMMoreGameCurrentLocalVersion";
    // The list version whose list the store holds; written by the controller.
    static constexpr const char* kListVersionKey = "kTMMoreGameVersion";
    // Entries of one list past this many are ignored.
    static constexpr std::size_t kMaxAds = 100;
    static constexpr int kMaxRewardCoins = 999;

    // Made on the first call (later calls ignore the id).
    static TMMAdDataManager& initializeWithAppID(const std::string& appId);
    static TMMAdDataManager* sharedManager();
    static void purgeShared();

    // Merges a parsed ad-list reply: its "appinfo" and its "adlist", each of
    // which may be refused alone.
    void praseData(const Json::Value& reply, const std::string& currentAppId);
    // Reads adArray anew from the store, works out the rewards and starts the
    // missing icons' downloads.
    void readADDataFromLocalDatebase();
    // Reads the publisher record, making the default one when there is none.
    void readPublisherInfoFromLocalDatebase();

    bool moreGameEnabled() const;
    void updatePlatformstatus(bool enabled);

    const std::vector<std::shared_ptr<TMMAdObject>>& adArray() const { return m_adArray; }
    const std::shared_ptr<TMMPublisher>& tmmPublisher() const { return m_publisher; }
    const std::string& appid() const { return m_appid; }

    // The coins an install pays: rate times the reward, truncated toward
    // zero, at most kMaxRewardCoins.
    static int rewardCoins(double rate, double rewardcoins);
    // An "adlist" entry with all its keys as text and a matching sign; the
    // refusal is one line on the log.
    static bool validateAdData(const Json::Value& entry);
    // Deletes the store file; before the store is opened only.
    static void cleanUpAdData();

private:
    explicit TMMAdDataManager(const std::string& appId);
    void checkSDKUpdate();
    void processData();
    bool prasePublisher(const Json::Value& appinfo);
    void praseADlist(const Json::Value& list, const std::string& currentAppId);
    // The new ad, or none when the entry is refused.
    std::shared_ptr<TMMAdObject> insertADObject(const Json::Value& entry);
    void modifyADObject(const Json::Value& entry, TMMAdObject& ad);
    void praseADObject(const Json::Value& entry, TMMAdObject& ad);

    std::vector<std::shared_ptr<TMMAdObject>> m_adArray;
    std::shared_ptr<TMMPublisher> m_publisher;
    std::string m_appid;
};
