// The game server's business module ("/business/index.php?module=<name>&...")
// on a loopback test server, dispatching by module: the offers on sale
// ("goods_list"), the items won ("history_action"), grabs and draws
// ("grab_action", "lottery_action") and the ticket e-mail ("send_mail").
// Rows are signed and requests checked with the server's own signature
// code: a badly signed request gets 403. Pictures are served too: a PNG, a
// JPEG and an HTML page in their place. Unknown modules get 404.
#pragma once

#include "tests/support/TestServer.h"

#include <json/value.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class GoodsShopEndpoints {
public:
    static constexpr const char* kPath = "/business/index.php";
    static constexpr const char* kPngPath = "/goods/picture.png";
    static constexpr const char* kJpegPath = "/goods/picture.jpg";
    static constexpr const char* kHtmlPath = "/goods/picture.html";
    // The pictures' size and colour (opaque, one colour each).
    static constexpr int kPictureSide = 8;
    static constexpr unsigned kPngColour = 0xff3060a0; // ARGB
    static constexpr unsigned kJpegColour = 0xff20c040;

    // An offer as the server describes it; every value is sent as text.
    struct Offer {
        std::string eventid = "1002";
        std::string title = "Pearl necklace";
        std::string goodsName = "Pearl necklace";
        int cost = 500;
        int remain = 3;
        std::string active = "1";
        std::string eventType = "0";
        std::string actionLimit = "2";
        std::string beginTime = "1700000000";
        std::string endTime = "1700086400";
        std::string infoType = "1";
        std::string infoValue = "Ships within a week";
        std::string imageUrl; // empty: the fixture's PNG
        std::string detailImageUrl = "http://127.0.0.1:9/detail.png";
    };
    struct Item {
        std::string id = "2001";
        std::string title = "Silver ring";
        std::string goodsName = "Silver ring";
        std::string cost = "300";
        std::string gotTime = "1700000000";
        std::string ticketNumber = "TK-0042";
        std::string infoType = "1";
        std::string infoValue = "Redeem in store";
        std::string imageUrl; // empty: the fixture's PNG
    };

    // Every list module answers {"status":"ok","info":[]}, grabs and draws a
    // loss, send_mail {"status":"ok"}.
    explicit GoodsShopEndpoints(TestServer& server);

    // The offers' row, signed as the server signs it; a test may spoil it.
    Json::Value offerRow(const Offer& offer) const;
    Json::Value itemRow(const Item& item) const;
    // {"status":"ok","info":[rows]} for the module from now on.
    void publishOffers(const std::vector<Json::Value>& rows);
    void publishHistory(const std::vector<Json::Value>& rows);
    // Grabs and draws win a ticket of the event they name from now on
    // (false: lose with the reason).
    void answerWins(bool win, const std::string& reason = "sold out");
    // A raw reply for the module from now on, for failures and hostile
    // servers.
    void answer(const std::string& module, const Reply& reply);

    std::string pictureUrl(const char* path) const { return m_server.url(path); }
    // Requests of one module, in order, and how many were badly signed.
    std::vector<RecordedRequest> requests(const std::string& module) const;
    int badlySigned() const;

    static std::string compact(const Json::Value& value);

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, Reply> replies;
        bool win = false;
        std::string reason = "sold out";
        int badlySigned = 0;
        std::string pictureUrl;
    };
    static Reply answerFor(State& state, const RecordedRequest& request);

    TestServer& m_server;
    // Shared with the server's handlers, which run on its threads.
    std::shared_ptr<State> m_state;
};

} // namespace velorin_test
