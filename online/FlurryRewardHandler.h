// The confirmation request of the pending ad-watch rewards: one signed GET
// to the game server's "api/index.php" with "m" = "pointfunc", tried twice
// at most. A reply that is a JSON array goes to the delegate; any other
// reply, or none, ends the confirmation silently.
#pragma once

#include "online/DataFetcherHandler.h"

#include <ctime>
#include <map>
#include <string>

class FlurryRewardHandler : public DataFetcherHandler {
public:
    static constexpr const char* kPath = "api/index.php";

    FlurryRewardHandler(DataFetchResponseDelegate* delegate, int requestTag);

    void fetchRewards();
    // The bindings sent at the given time: "m", "udid", "app_version",
    // "time_stamp" (whole seconds) and "sign" over "udid,app_version,time_stamp".
    static std::map<std::string, std::string> confirmationBindings(std::time_t now);

private:
    void rewardsDataRecieved(DataFetcher& fetcher);
};
