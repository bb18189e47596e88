/*
 * Builds the signed confirmation query and sends it as a GET to the game server; a JSON-array
 * reply goes to the delegate. confirmationBindings signs the install id, bundle version and time
 * stamp, joined with "," in that order. fetchRewards passes the same address as base and
 * alternate, so a failed attempt is retried once at the same place.
 */
#include "online/FlurryRewardHandler.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Report.h"
#include "game/ports/ShellPort.h"
#include "services/FRSign.h"

FlurryRewardHandler::FlurryRewardHandler(DataFetchResponseDelegate* delegate, int requestTag)
    : DataFetcherHandler(delegate, requestTag)
{
}

std::map<std::string, std::string> FlurryRewardHandler::confirmationBindings(std::time_t now)
{
    const std::string udid = engine2d::InstallId::get();
    const std::string version = ShellPort::shared().getBundleVersionString();
    // Whole seconds: the server compares the text it signs, and a
    // fractional or rounded time would only blur it.
    const std::string timeStamp = std::to_string(static_cast<long long>(now));
    // The signed text must match the bindings sent: at now 1000 it is the udid, the version and
    // "1000", joined with ",".
    const std::string sign = std::to_string(FRSign::sign(udid + "," + version + "," + timeStamp));
    return {
        { "m", "pointfunc" },
        { "udid", udid },
        { "app_version", version },
        { "time_stamp", timeStamp },
        { "sign", sign },
    };
}

void FlurryRewardHandler::fetchRewards()
{
    const std::map<std::string, std::string> bindings = confirmationBindings(std::time(nullptr));
    // The server is asked twice at most, at the same address.
    const std::string url = joinUrl(serverAddress(Server::Game), kPath);
    // The member-pointer cast to the base Selector works because start calls it on this very
    // object, which is a FlurryRewardHandler.
    makeGenericRequestWithURL(url, url, &bindings, static_cast<Selector>(&FlurryRewardHandler::rewardsDataRecieved));
}

void FlurryRewardHandler::rewardsDataRecieved(DataFetcher& fetcher)
{
    const std::optional<Json::Value> records = validateResponseReturnedObject(fetcher);
    // The failure is only reported; the pending rewards stay stored, so a later fetchRewards can
    // still confirm them.
    if (!records) {
        engine2d::report("ad rewards: no list of confirmed rewards came back (status %d); the pending rewards wait",
            fetcher.responseStatusCode());
        return;
    }
    // Without a delegate the checked reply is dropped.
    if (DataFetchResponseDelegate* receiver = delegate()) {
        receiver->fetchResponseSuccessWithData(*records, fetcher.requestTag());
    }
}
