// The cross-promotion server on a loopback test server, under one path with
// the action in the query: "getVersion" and "getStatus" answer plain text,
// "get" the list, "isreward" the install check and "reward" the payment
// report; icons are served beside them. Lists, publisher records and install
// answers are signed with the server's own hash code. Install checks and
// payment reports whose "sign" does not hold are answered 403 and counted.
#pragma once

#include "tests/support/TestServer.h"

#include <json/value.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class CrossPromotionEndpoints {
public:
    static constexpr const char* kPath = "/moregames/";
    static constexpr const char* kIconPath = "/moregames/icons/";
    static constexpr unsigned kIconColour = 0xff20a040; // ARGB
    static constexpr int kIconSide = 8;

    // One listed game; every value text, as the server sends it.
    struct Game {
        std::string appid;
        std::string appname = "Game";
        std::string pos = "1";
        std::string appimg; // empty: no icon URL worth fetching
        std::string directlink = "http://127.0.0.1:9/redirect?app=1";
        std::string rate = "4.5";
        std::string description = "A game";
        std::string rewardcoins = "0";
        std::string price = "0";
        std::string currency = "0";
    };

    // Version "1", status "1", an empty list, install checks answered "0"
    // and payments "1" until told otherwise.
    explicit CrossPromotionEndpoints(TestServer& server);

    // The base address the library's setting names.
    std::string baseUrl() const;
    std::string iconUrl(const std::string& name) const;
    // A PNG of kIconColour unless another reply is given; the latest reply
    // answers every later request.
    void serveIcon(const std::string& name);
    void serveIcon(const std::string& name, const Reply& reply);

    // A list entry and a publisher record with their signs.
    static Json::Value game(const Game& game);
    static Json::Value appinfo(const std::string& appid, const std::string& incentive,
        const std::string& currencyname, const std::string& currencyrate);
    static std::string compact(const Json::Value& value);

    void answerVersion(const std::string& version);
    void answerVersion(const Reply& reply);
    void answerStatus(const std::string& status);
    void answerStatus(const Reply& reply);
    void answerList(const Json::Value& list);
    void answerList(const Reply& reply);
    // "rewarded" signed for the asking game and device.
    void answerInstall(const std::string& rewarded);
    // The same for one advertised game only; the others keep the answer above.
    void answerInstallFor(const std::string& advertiser, const std::string& rewarded);
    void answerInstall(const Reply& reply);
    void answerPayment(const Reply& reply);

    // The requests of one action ("getVersion", "get", "isreward", ...).
    std::vector<RecordedRequest> requests(const std::string& action) const;
    int badlySignedRequests() const;

private:
    struct Answers {
        std::mutex mutex;
        Reply version;
        Reply status;
        Reply list;
        std::string rewarded = "0";
        std::vector<std::pair<std::string, std::string>> rewardedFor;
        std::unique_ptr<Reply> install;
        Reply payment;
        std::map<std::string, Reply> icons;
        int badlySigned = 0;
    };

    TestServer& m_server;
    // Shared with the server's handlers, which run on its threads.
    std::shared_ptr<Answers> m_answers;
};

} // namespace velorin_test
