// The goods shop's rows as the server sends them: good rows become records,
// malformed, hostile or badly signed rows are dropped, and an "active" other
// than "1" gives an inactive offer. Rows are signed by the fixture's own
// signature code.
#include "services/goodsshop/EBHistoryEventDataModel.h"
#include "services/goodsshop/EBLotteryResultDataModel.h"
#include "services/goodsshop/EBOnSaleEventDataModel.h"
#include "tests/support/GoodsShopEndpoints.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/TestServer.h"

#include <json/reader.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

using velorin_test::GoodsShopEndpoints;

namespace {

// A parse failure records a test failure at this call and still returns whatever was read, so a
// bad literal shows here and not later as a null model.
Json::Value parse(const std::string& text)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text);
    EXPECT_TRUE(Json::parseFromStream(builder, stream, &value, &errors)) << text;
    return value;
}

// The endpoints build signed rows and picture addresses on the fixture's local server.
class GoodsShopRecordsTest : public ::testing::Test {
protected:
    velorin_test::TestServer server;
    GoodsShopEndpoints shop { server };
};

TEST_F(GoodsShopRecordsTest, AGoodOfferRowFillsEveryField)
{
    GoodsShopEndpoints::Offer offer;
    offer.eventType = "1";
    offer.infoType = "0";
    offer.infoValue = "http://example.test/pearls";
    offer.actionLimit = "4";
    // Fields not set on the offer keep the fixture's defaults. Number texts are read into ints and
    // times into seconds.
    auto model = EBOnSaleEventDataModel::modelWithDictionary(shop.offerRow(offer));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->eventID, "1002");
    EXPECT_EQ(model->title, "Pearl necklace");
    EXPECT_EQ(model->goodsName, "Pearl necklace");
    EXPECT_EQ(model->cost, 500);
    EXPECT_EQ(model->remainNumber, 3);
    EXPECT_EQ(model->actionLimit, 4);
    EXPECT_EQ(model->eventType, "1");
    EXPECT_EQ(model->infoType, "0");
    EXPECT_EQ(model->infoValue, "http://example.test/pearls");
    EXPECT_EQ(model->beginTime, 1700000000);
    EXPECT_EQ(model->endTime, 1700086400);
    // The image address comes from the fixture's server, while the detail image keeps its row
    // text.
    EXPECT_EQ(model->imageURL, shop.pictureUrl(GoodsShopEndpoints::kPngPath));
    EXPECT_EQ(model->detailImageURL, "http://127.0.0.1:9/detail.png");
    EXPECT_TRUE(model->active);
    EXPECT_EQ(model->image, nullptr) << "pictures come later";
    // The sign is frSign of event id, cost and remaining count, joined with commas.
    EXPECT_EQ(model->sign, std::to_string(velorin_test::server::frSign("1002,500,3")));
}

TEST_F(GoodsShopRecordsTest, OfferRowsOutsideTheFormatAreDropped)
{
    struct Case {
        const char* what;
        std::function<void(Json::Value&)> spoil;
    };
    // Each case spoils one field of an otherwise valid row. Numbers must be texts of plain decimal
    // digits within range, so JSON numbers, tails, the empty text, values beyond int, and
    // negative, non-numeric or oversized times all drop the row. Changing a signed field or the
    // sign drops it too.
    const Case cases[] = {
        { "the cost as a JSON number", [](Json::Value& row) { row["castcion"] = 500; } },
        { "a title as a number", [](Json::Value& row) { row["title"] = 7; } },
        { "a missing key", [](Json::Value& row) { row.removeMember("action_limit"); } },
        { "a null", [](Json::Value& row) { row["goods_name"] = Json::Value(); } },
        { "an array for a text", [](Json::Value& row) { row["imageurl"] = Json::Value(Json::arrayValue); } },
        { "a sign of other numbers", [](Json::Value& row) { row["remainnum"] = "4"; } },
        { "a sign of another event", [](Json::Value& row) { row["eventid"] = "1003"; } },
        { "a sign that is no number", [](Json::Value& row) { row["sign"] = "abc"; } },
        { "a cost that is no number", [](Json::Value& row) { row["castcion"] = "five"; } },
        { "a cost beyond int", [](Json::Value& row) { row["castcion"] = "99999999999"; } },
        { "a remaining count with a tail", [](Json::Value& row) { row["remainnum"] = "3x"; } },
        { "an action limit that is empty", [](Json::Value& row) { row["action_limit"] = ""; } },
        { "a start that is no time", [](Json::Value& row) { row["begintime"] = "yesterday"; } },
        { "a negative start", [](Json::Value& row) { row["begintime"] = "-5"; } },
        { "an end past the year 9999", [](Json::Value& row) { row["endtime"] = "1e300"; } },
        { "an end of 400 digits", [](Json::Value& row) { row["endtime"] = std::string(400, '9'); } },
    };
    for (const Case& c : cases) {
        // The default offer row is valid, so only the spoiled field differs.
        Json::Value row = shop.offerRow({});
        c.spoil(row);
        EXPECT_EQ(EBOnSaleEventDataModel::modelWithDictionary(row), nullptr) << c.what;
    }
    // Input that is not an object gives no model.
    EXPECT_EQ(EBOnSaleEventDataModel::modelWithDictionary(Json::Value("row")), nullptr) << "not a dictionary";
    EXPECT_EQ(EBOnSaleEventDataModel::modelWithDictionary(Json::Value(Json::arrayValue)), nullptr);
}

TEST_F(GoodsShopRecordsTest, NegativeCostsAreRefusedEvenWhenSigned)
{
    GoodsShopEndpoints::Offer offer;
    offer.cost = -500; // signed as the server would: a grab that pays the player
    // offerRow signs whatever cost it is given, so the signature checks out and the refusal must
    // come from the negative cost itself.
    EXPECT_EQ(EBOnSaleEventDataModel::modelWithDictionary(shop.offerRow(offer)), nullptr);
}

TEST_F(GoodsShopRecordsTest, OnlyActiveOneIsActiveAndTimesReadAsSeconds)
{
    struct Case {
        const char* active;
        bool expected;
    };
    // Only the exact text "1" is active. Every other value still loads, but as an inactive offer.
    for (const Case& c : { Case { "1", true }, Case { "true", false }, Case { "2", false }, Case { "", false },
             Case { " 1", false }, Case { "01", false } }) {
        GoodsShopEndpoints::Offer offer;
        offer.active = c.active;
        auto model = EBOnSaleEventDataModel::modelWithDictionary(shop.offerRow(offer));
        ASSERT_NE(model, nullptr) << c.active;
        EXPECT_EQ(model->active, c.expected) << '"' << c.active << '"';
    }
    GoodsShopEndpoints::Offer epoch;
    epoch.beginTime = "0";
    // A time with a fraction is accepted and truncated to whole seconds.
    epoch.endTime = "1700000000.75";
    auto model = EBOnSaleEventDataModel::modelWithDictionary(shop.offerRow(epoch));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->beginTime, 0) << "1 January 1970, 00:00 UTC";
    EXPECT_EQ(model->endTime, 1700000000) << "fractions of a second are dropped";
}

TEST_F(GoodsShopRecordsTest, TheSignatureCoversEventCostAndRemainder)
{
    // The model is built by hand, so only validateSign is exercised: it signs "1002,500,3" and
    // compares the decimal text.
    EBOnSaleEventDataModel model;
    model.eventID = "1002";
    model.cost = 500;
    model.remainNumber = 3;
    model.sign = std::to_string(velorin_test::server::frSign("1002,500,3"));
    EXPECT_TRUE(model.validateSign());
    // One appended digit is enough to fail.
    model.sign += "0";
    EXPECT_FALSE(model.validateSign());
    model.sign = " " + std::to_string(velorin_test::server::frSign("1002,500,3"));
    EXPECT_FALSE(model.validateSign()) << "the decimal text must match exactly";
}

TEST_F(GoodsShopRecordsTest, HistoryRowsNeedAllFourteenTexts)
{
    // The item row's defaults fill every field, and the detail picture comes from the fixture's
    // JPEG path.
    auto model = EBHistoryEventDataModel::modelWithDictionary(shop.itemRow({}));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->eventID, "2001");
    EXPECT_EQ(model->ticketid, "TK-0042");
    EXPECT_EQ(model->gotTime, 1700000000);
    EXPECT_EQ(model->cost, 300);
    EXPECT_EQ(model->remainNumber, 0);
    EXPECT_EQ(model->ticketUrl, "http://127.0.0.1:9/ticket/2001");
    EXPECT_EQ(model->infourl, "http://127.0.0.1:9/info/2001");
    EXPECT_EQ(model->goodDescription, "Show the ticket at the counter");
    EXPECT_EQ(model->detailImageURL, shop.pictureUrl(GoodsShopEndpoints::kJpegPath));

    struct Case {
        const char* what;
        std::function<void(Json::Value&)> spoil;
    };
    // Missing keys, a number for a text, a non-numeric time, an object for the id and a cost in
    // exponent form, even as text, all drop the row.
    const Case cases[] = {
        { "no detail_imageurl", [](Json::Value& row) { row.removeMember("detail_imageurl"); } },
        { "no ticket_url", [](Json::Value& row) { row.removeMember("ticket_url"); } },
        { "a number for the ticket", [](Json::Value& row) { row["ticket_number"] = 42; } },
        { "a time that is no number", [](Json::Value& row) { row["gottime"] = "now"; } },
        { "a cost that is no number", [](Json::Value& row) { row["castcion"] = "1e3"; } },
        { "an object for the id", [](Json::Value& row) { row["id"] = Json::Value(Json::objectValue); } },
    };
    for (const Case& c : cases) {
        Json::Value row = shop.itemRow({});
        c.spoil(row);
        EXPECT_EQ(EBHistoryEventDataModel::modelWithDictionary(row), nullptr) << c.what;
    }
}

TEST_F(GoodsShopRecordsTest, GrabAndDrawAnswers)
{
    // A win needs status "ok", an info object with six texts, and detail_imageurl beside info.
    const std::string win = R"({"status":"ok","detail_imageurl":"http://h/d.png","info":{"eventid":"1002",)"
                            R"("ticket_number":"TK-1","infourl":"http://h/i","goods_name":"Pearls",)"
                            R"("goods_description":"Redeem","ticket_url":"http://h/t"}})";
    auto won = EBLotteryResultDataModel::modelWithDictionary(parse(win));
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won->result);
    EXPECT_EQ(won->enventID, "1002");
    EXPECT_EQ(won->ticketid, "TK-1");
    EXPECT_EQ(won->infourl, "http://h/i");
    EXPECT_EQ(won->goodsName, "Pearls");
    EXPECT_EQ(won->goodDescription, "Redeem");
    EXPECT_EQ(won->ticketUrl, "http://h/t");
    EXPECT_EQ(won->detailImageURL, "http://h/d.png");

    struct Case {
        const char* reply;
        bool accepted;
        bool result;
        const char* errorMessage;
    };
    // "fail" is accepted with result false, and errorMessage takes info only when it is text.
    // Other statuses, a missing or non-text status, info that is not an object, the detail address
    // inside info, a numeric eventid and a top-level array all give no model.
    const Case cases[] = {
        { R"({"status":"fail","info":"sold out"})", true, false, "sold out" },
        { R"({"status":"fail","info":7})", true, false, "" },
        { R"({"status":"fail"})", true, false, "" },
        { R"({"status":"error"})", false, false, "" },
        { R"({"info":{}})", false, false, "" },
        { R"({"status":1})", false, false, "" },
        { R"({"status":"ok","info":"TK-1"})", false, false, "" },
        // The larger picture's address belongs beside "info".
        { R"({"status":"ok","info":{"eventid":"1","ticket_number":"T","infourl":"i","goods_name":"g",)"
          R"("goods_description":"d","ticket_url":"t","detail_imageurl":"x"}})",
            false, false, "" },
        { R"({"status":"ok","detail_imageurl":"x","info":{"eventid":1,"ticket_number":"T","infourl":"i",)"
          R"("goods_name":"g","goods_description":"d","ticket_url":"t"}})",
            false, false, "" },
        { R"(["status","ok"])", false, false, "" },
    };
    for (const Case& c : cases) {
        auto model = EBLotteryResultDataModel::modelWithDictionary(parse(c.reply));
        // ASSERT so that a model's fields are read only when acceptance matched.
        ASSERT_EQ(model != nullptr, c.accepted) << c.reply;
        if (model) {
            EXPECT_EQ(model->result, c.result) << c.reply;
            EXPECT_EQ(model->errorMessage, c.errorMessage) << c.reply;
        }
    }
}

} // namespace
