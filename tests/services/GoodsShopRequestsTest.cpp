// The goods shop's requests against the business-module fixture: the module
// each asks for, its query fields and signature on a fixed clock, a fresh
// time stamp at each start, success, failure and hostile replies, only the
// last grab or draw answered, and JSON replies kept out of the download
// cache. The picture downloader with PNG, JPEG, HTML and broken pictures.
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "services/goodsshop/EBHistoryDataRequest.h"
#include "services/goodsshop/EBImageDownloader.h"
#include "services/goodsshop/EBLotteryResultDataRequest.h"
#include "services/goodsshop/EBOnSaleDataRequest.h"
#include "tests/support/Frames.h"
#include "tests/support/GoodsShopEndpoints.h"
#include "tests/support/ReportLog.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using velorin_test::GoodsShopEndpoints;
using velorin_test::RecordedRequest;
using velorin_test::Reply;

namespace {

// Every answer any of the requests gives, in order.
struct Answers : EBOnSaleDataRequestDelegate, EBHistoryDataRequestDelegate, EBLotteryResultDataRequestDelegate,
                 EBImageDownloaderDelegate {
    // Each success callback stores its payload in the list for its kind and bumps successes, while
    // failures from every request share the one errors list; tests read the kind-specific list to
    // learn which request answered.
    void fetchOnSaleDataSuccess(const EBOnSaleList& models) override
    {
        offers.push_back(models);
        ++successes;
    }
    void fetchOnSaleDataFailed(const engine2d::HttpError& error) override { errors.push_back(error); }
    void fetchHistoryDataSuccess(const EBHistoryList& models) override
    {
        items.push_back(models);
        ++successes;
    }
    void fetchHistoryDataFailed(const engine2d::HttpError& error) override { errors.push_back(error); }
    void fetchLotteryResultDataSuccess(const std::shared_ptr<EBLotteryResultDataModel>& model) override
    {
        results.push_back(model);
        ++successes;
    }
    void fetchLotteryResultDataFailed(const engine2d::HttpError& error) override { errors.push_back(error); }
    void imageDownloadSuceess(const std::shared_ptr<EBEventDataModel>&, const EBPicture& picture) override
    {
        pictures.push_back(picture);
        ++successes;
    }
    void imageDownloadFailed(const std::shared_ptr<EBEventDataModel>&, const engine2d::HttpError& error) override
    {
        errors.push_back(error);
    }

    // Adds successes and failures so answered() can wait for a number of replies whatever their
    // kind; tests reset all of this by assigning a fresh Answers.
    int count() const { return successes + static_cast<int>(errors.size()); }

    std::vector<EBOnSaleList> offers;
    std::vector<EBHistoryList> items;
    std::vector<std::shared_ptr<EBLotteryResultDataModel>> results;
    std::vector<EBPicture> pictures;
    std::vector<engine2d::HttpError> errors;
    int successes = 0;
};

class GoodsShopRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The requests take their server from this setting, so pointing it at the local server
        // routes them there; TearDown unsets it, which also undoes the unreachable-server test's
        // override.
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        // The lambda reads clock each time it is called, so a test that advances clock changes the
        // stamp of the next start without installing a new clock.
        EBDataRequest::setClock([this] { return clock; });
    }

    void TearDown() override
    {
        // The clock lambda captures this, so it is removed before the fixture goes away; draining
        // the queue leaves nothing posted by this test for the next one.
        EBDataRequest::setClock(nullptr);
        engine2d::MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_GameServer");
    }

    // Passes on whatever runFramesUntil returns, which callers assert is true; count is cumulative
    // because answers is not reset here.
    bool answered(int count = 1)
    {
        return velorin_test::runFramesUntil([&] { return answers.count() >= count; });
    }

    // Splits the raw query on '&' and keeps the text before each '='. For "module=a&udid=b": end 8
    // gives "module", then at 9 no '&' is found so end is 15 and "udid" is taken, and at 16 the
    // loop stops. An empty query yields one empty key, because the loop runs while at <= size.
    static std::vector<std::string> queryKeys(const RecordedRequest& request)
    {
        std::vector<std::string> keys;
        std::size_t at = 0;
        while (at <= request.query.size()) {
            const std::size_t end = std::min(request.query.find('&', at), request.query.size());
            keys.push_back(request.query.substr(at, request.query.find('=', at) - at));
            at = end + 1;
        }
        return keys;
    }

    velorin_test::TempHome home;
    velorin_test::TestServer server;
    GoodsShopEndpoints shop { server };
    Answers answers;
    // Fixed start for the injected clock; tests add seconds to it to tell one start's stamp from
    // the next.
    std::time_t clock = 1700000000;
};

TEST_F(GoodsShopRequestsTest, OffersKeepGoodRowsInOrderAndLeaveOutBadlySignedOnes)
{
    // Only the second and third get their own event ids, so the first keeps the fixture default,
    // which the asserts expect to be "1002".
    GoodsShopEndpoints::Offer first, second, third;
    second.eventid = "1003";
    third.eventid = "1004";
    Json::Value spoiled = shop.offerRow(second);
    // offerRow signs the row, so changing a field afterwards leaves a stale sign; only this row
    // may be dropped, and the other two must keep their order.
    spoiled["remainnum"] = "9"; // its sign no longer covers the row
    shop.publishOffers({ shop.offerRow(first), spoiled, shop.offerRow(third) });
    velorin_test::ReportLog log;
    EBOnSaleDataRequest request(&answers);
    request.start();
    ASSERT_TRUE(answered());
    ASSERT_EQ(answers.offers.size(), 1u) << log.text();
    ASSERT_EQ(answers.offers[0].size(), 2u);
    EXPECT_EQ(answers.offers[0][0]->eventID, "1002");
    EXPECT_EQ(answers.offers[0][1]->eventID, "1004");
    // The report log must count the one dropped row.
    EXPECT_NE(log.text().find("1 rows"), std::string::npos) << log.text();

    const std::vector<RecordedRequest> sent = shop.requests("goods_list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "");
    // The offers list sends four fields in the query with an empty POST body and, unlike history,
    // carries no sign field.
    EXPECT_EQ(queryKeys(sent[0]), (std::vector<std::string> { "module", "time_stamp", "projectid", "udid" }));
    EXPECT_EQ(sent[0].queryValue("time_stamp"), "1700000000");
    EXPECT_EQ(sent[0].queryValue("projectid"), "2");
    EXPECT_EQ(sent[0].queryValue("udid"), EBDataRequest::udid());
}

TEST_F(GoodsShopRequestsTest, HistoryIsSignedAndEachStartCarriesItsOwnTimeStamp)
{
    GoodsShopEndpoints::Item kept, broken;
    broken.id = "2002";
    Json::Value noTicket = shop.itemRow(broken);
    // Without ticket_url this row is rejected, so the first answer holds only the kept row with
    // the default id "2001".
    noTicket.removeMember("ticket_url");
    shop.publishHistory({ noTicket, shop.itemRow(kept) });
    EBHistoryDataRequest request(&answers);
    request.start();
    ASSERT_TRUE(answered());
    // Advancing the clock between two starts of one object shows whether the stamp and sign are
    // computed per start or fixed when the request is built.
    clock += 300; // five minutes later, the same request again
    request.start();
    ASSERT_TRUE(answered(2));
    ASSERT_EQ(answers.items.size(), 2u);
    ASSERT_EQ(answers.items[0].size(), 1u);
    EXPECT_EQ(answers.items[0][0]->eventID, "2001");

    const std::vector<RecordedRequest> sent = shop.requests("history_action");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(queryKeys(sent[0]), (std::vector<std::string> { "module", "udid", "projectid", "time_stamp", "sign" }));
    EXPECT_EQ(sent[0].queryValue("time_stamp"), "1700000000");
    EXPECT_EQ(sent[1].queryValue("time_stamp"), "1700000300") << "not the stale stamp of the first start";
    EXPECT_EQ(shop.badlySigned(), 0) << "both signed over their own stamp";

    // Each start of the offers is fresh too.
    EBOnSaleDataRequest offers(&answers);
    offers.start();
    // answers is shared with the history part, so the counts go on from two, giving three and
    // four.
    ASSERT_TRUE(answered(3));
    clock += 60;
    offers.start();
    ASSERT_TRUE(answered(4));
    const std::vector<RecordedRequest> lists = shop.requests("goods_list");
    ASSERT_EQ(lists.size(), 2u);
    // 1700000000 + 300 + 60: the clock is not reset between the history part and this one.
    EXPECT_EQ(lists[1].queryValue("time_stamp"), "1700000360");
}

TEST_F(GoodsShopRequestsTest, ListRepliesOutsideTheFormatFailWithTheRequestsError)
{
    // A code of 0 marks the one case expected to succeed; no error is checked for it.
    struct Case {
        const char* what;
        Reply reply;
        int code;
        const char* domain; // null: the loader's own failure
    };
    auto body = [](const char* text, int status = 200) {
        Reply reply;
        reply.status = status;
        reply.body = text;
        return reply;
    };
    Reply html = body("<html><body>Maintenance</body></html>");
    html.contentType = "text/html";
    Reply cut = body(R"({"status":"ok","info":[]})");
    // The server stops after 10 bytes of the body; the table expects a connection failure for
    // this, not a parse error.
    cut.truncateAfter = 10;
    // Replies that are JSON but outside the list format expect the shorter domain, and non-JSON
    // replies expect the loader's. Because the check is a substring search, the shorter
    // expectation is also met by the loader's longer domain.
    const Case cases[] = {
        { "an empty list", body(R"({"status":"ok","info":[]})"), 0, "" },
        { "a failure status", body(R"({"status":"fail","info":[]})"), 404, "failed parse responseData" },
        { "info as a dictionary", body(R"({"status":"ok","info":{}})"), 404, "failed parse responseData" },
        { "no status", body(R"({"info":[]})"), 404, "failed parse responseData" },
        { "an array", body(R"([{"status":"ok"}])"), 404, "failed parse responseData" },
        { "malformed JSON", body(R"({"status":"ok","info":[)"), 404, "JSONLoader failed parse responseData" },
        { "an HTML page", html, 404, "JSONLoader failed parse responseData" },
        { "a body cut short", cut, engine2d::HttpError::kConnectionFailure, nullptr },
    };
    for (const Case& c : cases) {
        for (const char* module : { "goods_list", "history_action" }) {
            SCOPED_TRACE(std::string(c.what) + " for " + module);
            // Each pass replaces the module's canned reply and starts from fresh answers and a
            // fresh log, so no outcome carries over to the next.
            shop.answer(module, c.reply);
            answers = Answers();
            velorin_test::ReportLog log;
            // Only one pointer is filled per pass; both live to the end of the pass, so the
            // request still exists when its answer arrives.
            std::unique_ptr<EBOnSaleDataRequest> offers;
            std::unique_ptr<EBHistoryDataRequest> history;
            if (std::string(module) == "goods_list") {
                offers = std::make_unique<EBOnSaleDataRequest>(&answers);
                offers->start();
            } else {
                history = std::make_unique<EBHistoryDataRequest>(&answers);
                history->start();
            }
            ASSERT_TRUE(answered());
            // A few more frames after the first answer leave room for a duplicate answer, which
            // the count check rejects.
            velorin_test::runFramesFor(0.05);
            ASSERT_EQ(answers.count(), 1) << "exactly one answer";
            if (c.code == 0) {
                EXPECT_EQ(answers.successes, 1);
                continue;
            }
            ASSERT_EQ(answers.errors.size(), 1u);
            EXPECT_EQ(answers.errors[0].code, c.code);
            if (c.domain) {
                EXPECT_NE(answers.errors[0].domain.find(c.domain), std::string::npos) << answers.errors[0].domain;
                EXPECT_FALSE(log.lines().empty()) << "one line says why";
            }
        }
    }
}

TEST_F(GoodsShopRequestsTest, AnUnreachableServerFailsTheLists)
{
    // A loopback address on port 9 where the test expects no server, so both lists must fail; only
    // the first error's code is checked.
    setenv("VELORIN_SETTING_GameServer", "http://127.0.0.1:9", 1);
    EBOnSaleDataRequest offers(&answers);
    EBHistoryDataRequest history(&answers);
    offers.start();
    history.start();
    ASSERT_TRUE(answered(2));
    ASSERT_EQ(answers.errors.size(), 2u);
    EXPECT_EQ(answers.errors[0].code, engine2d::HttpError::kConnectionFailure);
}

TEST_F(GoodsShopRequestsTest, GrabsAndDrawsAskTheirModuleSignedOverEventDeviceAndTime)
{
    struct Case {
        int actionType;
        const char* module;
    };
    // Makes the fixture answer every grab and draw as a win, so each pass yields one result.
    shop.answerWins(true);
    // Action type 1 goes to grab_action, while both 0 and 7 go to lottery_action; each result must
    // echo the action type it was started with.
    for (const Case& c : { Case { 1, "grab_action" }, Case { 0, "lottery_action" }, Case { 7, "lottery_action" } }) {
        SCOPED_TRACE(c.actionType);
        answers = Answers();
        EBLotteryResultDataRequest request(&answers);
        request.startWithActionType(c.actionType, "1002");
        ASSERT_TRUE(answered());
        ASSERT_EQ(answers.results.size(), 1u);
        EXPECT_TRUE(answers.results[0]->result);
        EXPECT_EQ(answers.results[0]->enventID, "1002");
        EXPECT_EQ(answers.results[0]->actionType, c.actionType);
        const std::vector<RecordedRequest> sent = shop.requests(c.module);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().method, "GET");
        EXPECT_EQ(queryKeys(sent.back()),
            (std::vector<std::string> { "module", "eventid", "udid", "time_stamp", "sign", "projectid" }));
    }
    EXPECT_EQ(shop.badlySigned(), 0);

    // Values are percent-encoded: an event id cannot add fields.
    answers = Answers();
    EBLotteryResultDataRequest request(&answers);
    // Sent raw, this id would add a udid field and a space. The asserts check that it returns
    // whole as eventid, that udid is still the device's own, and that no raw space reaches the
    // query.
    request.startWithActionType(1, "7&udid=x y");
    ASSERT_TRUE(answered());
    const RecordedRequest last = shop.requests("grab_action").back();
    EXPECT_EQ(last.queryValue("eventid"), "7&udid=x y");
    EXPECT_EQ(last.queryValue("udid"), EBDataRequest::udid());
    EXPECT_EQ(last.query.find(' '), std::string::npos);
    // Zero badly signed requests here means the sign and the encoded query agree even for this id.
    EXPECT_EQ(shop.badlySigned(), 0);
}

TEST_F(GoodsShopRequestsTest, ALossIsAnAnswerAndOtherStatusesFail)
{
    // A lost draw is an answer, not an error: result is false and errorMessage carries the
    // server's text.
    shop.answerWins(false, "sold out");
    EBLotteryResultDataRequest request(&answers);
    request.startWithActionType(0, "1002");
    ASSERT_TRUE(answered());
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_FALSE(answers.results[0]->result);
    EXPECT_EQ(answers.results[0]->errorMessage, "sold out");

    // An error status, an ok with no result, a bare array and cut-off JSON must each fail with
    // 404; the same request object is reused for every start.
    for (const char* body : { R"({"status":"error"})", R"({"status":"ok"})", "[]", "{\"status\":" }) {
        SCOPED_TRACE(body);
        Reply reply;
        reply.body = body;
        shop.answer("grab_action", reply);
        answers = Answers();
        request.startWithActionType(1, "1002");
        ASSERT_TRUE(answered());
        ASSERT_EQ(answers.errors.size(), 1u);
        EXPECT_EQ(answers.errors[0].code, 404);
    }
    EXPECT_STREQ(EBLotteryResultDataRequest::kErrorDomain, "EBLotteryResultRequest failed parse responseData");
}

TEST_F(GoodsShopRequestsTest, OnlyTheLastStartIsAnsweredAndADestroyedRequestIsSilent)
{
    shop.answerWins(true);
    // Replies on this path are held until release, so both starts are in flight at once.
    server.hold(GoodsShopEndpoints::kPath);
    {
        EBLotteryResultDataRequest request(&answers);
        request.startWithActionType(1, "1");
        // The second start replaces the first, so after release only event "2" may be answered;
        // the extra frames give a stray answer for "1" time to show up.
        request.startWithActionType(1, "2");
        server.release(GoodsShopEndpoints::kPath);
        ASSERT_TRUE(answered());
        velorin_test::runFramesFor(0.1);
        ASSERT_EQ(answers.results.size(), 1u);
        EXPECT_EQ(answers.results[0]->enventID, "2");
    }
    server.hold(GoodsShopEndpoints::kPath);
    answers = Answers();
    auto request = std::make_unique<EBLotteryResultDataRequest>(&answers);
    request->startWithActionType(0, "3");
    // The request is destroyed while its reply is held back, so after release no callback may
    // reach answers.
    request.reset();
    server.release(GoodsShopEndpoints::kPath);
    velorin_test::runFramesFor(0.2);
    EXPECT_EQ(answers.count(), 0);
}

TEST_F(GoodsShopRequestsTest, JsonRepliesAreNotKeptInTheDownloadCache)
{
    shop.publishOffers({ shop.offerRow({}) });
    EBOnSaleDataRequest offers(&answers);
    EBLotteryResultDataRequest draw(&answers);
    offers.start();
    draw.startWithActionType(0, "1002");
    ASSERT_TRUE(answered(2));
    // An empty cached path for each request's URL shows its JSON reply was not stored in the HTTP
    // client's download cache.
    EXPECT_EQ(engine2d::HttpClient::cachedPath(offers.url()), "");
    EXPECT_EQ(engine2d::HttpClient::cachedPath(draw.url()), "");
}

class ImageDownloaderTest : public GoodsShopRequestsTest {
protected:
    // Builds an event record holding only the picture address, which is what the downloader reads.
    std::shared_ptr<EBEventDataModel> recordAt(const std::string& url)
    {
        auto model = std::make_shared<EBEventDataModel>();
        model->imageURL = url;
        return model;
    }
};

TEST_F(ImageDownloaderTest, PngAndJpegPicturesFillTheRecord)
{
    struct Case {
        const char* path;
        unsigned colour;
    };
    // Colours are packed with red in the high byte; for example 0x3366CC expects 0x33, 0x66 and
    // 0xCC in the first pixel. The tolerance of 8 leaves room for lossy JPEG coding.
    for (const Case& c : { Case { GoodsShopEndpoints::kPngPath, GoodsShopEndpoints::kPngColour },
             Case { GoodsShopEndpoints::kJpegPath, GoodsShopEndpoints::kJpegColour } }) {
        SCOPED_TRACE(c.path);
        answers = Answers();
        auto model = recordAt(shop.pictureUrl(c.path));
        EBImageDownloader downloader(model, &answers);
        downloader.startDownload();
        ASSERT_TRUE(answered());
        ASSERT_EQ(answers.pictures.size(), 1u);
        ASSERT_NE(model->image, nullptr);
        // The delegate gets the same picture object that the downloader stored in the record.
        EXPECT_EQ(model->image, answers.pictures[0]);
        EXPECT_EQ(model->image->getWidth(), GoodsShopEndpoints::kPictureSide);
        const unsigned char* pixel = model->image->getData();
        ASSERT_NE(pixel, nullptr);
        EXPECT_NEAR(pixel[0], (c.colour >> 16) & 0xff, 8);
        EXPECT_NEAR(pixel[1], (c.colour >> 8) & 0xff, 8);
        EXPECT_NEAR(pixel[2], c.colour & 0xff, 8);
    }
}

TEST_F(ImageDownloaderTest, WhatIsNoPictureFailsAndLeavesTheRecordEmpty)
{
    // Sixteen bytes: the eight signature bytes a PNG begins with, then zeros, served as image/png,
    // so it looks like a picture but cannot decode.
    Reply truncated;
    truncated.body = std::string(16, '\0');
    truncated.body.replace(0, 8, "\x89PNG\r\n\x1a\n", 8);
    truncated.contentType = "image/png";
    server.reply("/goods/truncated.png", truncated);
    Reply huge;
    // One byte over kMaxBytes, so the size limit rather than decoding must reject it, with
    // kTooLarge.
    huge.body = std::string(EBImageDownloader::kMaxBytes + 1, 'x');
    server.reply("/goods/huge.png", huge);
    struct Case {
        const char* what;
        std::string url;
        int code;
    };
    // Problems with the address (empty, or a scheme other than HTTP) and with the content get
    // separate codes; only content problems carry the not-picture domain and a log line.
    const Case cases[] = {
        { "an HTML page", shop.pictureUrl(GoodsShopEndpoints::kHtmlPath), EBImageDownloader::kNotPictureCode },
        { "a missing picture", shop.pictureUrl("/goods/none.png"), EBImageDownloader::kNotPictureCode },
        { "a broken PNG", shop.pictureUrl("/goods/truncated.png"), EBImageDownloader::kNotPictureCode },
        { "an oversized file", shop.pictureUrl("/goods/huge.png"), engine2d::HttpError::kTooLarge },
        { "no address", "", EBImageDownloader::kNoURLCode },
        { "another scheme", "file:///etc/passwd", engine2d::HttpError::kUnsupportedURL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers = Answers();
        velorin_test::ReportLog log;
        auto model = recordAt(c.url);
        EBImageDownloader downloader(model, &answers);
        downloader.startDownload();
        ASSERT_TRUE(answered());
        ASSERT_EQ(answers.errors.size(), 1u);
        EXPECT_EQ(answers.errors[0].code, c.code);
        EXPECT_EQ(model->image, nullptr);
        if (c.code == EBImageDownloader::kNotPictureCode) {
            EXPECT_EQ(answers.errors[0].domain, EBImageDownloader::kNotPictureDomain);
            EXPECT_NE(log.text().find("goods shop: the picture at"), std::string::npos) << log.text();
        }
    }
    // answers is reset after construction but before the start, and no frames run, so a null
    // record must fail during startDownload itself, with the no-URL domain.
    EBImageDownloader none(nullptr, &answers);
    answers = Answers();
    none.startDownload();
    ASSERT_EQ(answers.errors.size(), 1u);
    EXPECT_EQ(answers.errors[0].domain, EBImageDownloader::kNoURLDomain);
}

TEST_F(ImageDownloaderTest, CancelledOrDestroyedDownloadsReportNothing)
{
    // Both downloaders share one record and the held path. One is cancelled and the other is
    // destroyed before release, so no callback may fire and the record must stay without a
    // picture.
    server.hold(GoodsShopEndpoints::kPngPath);
    auto model = recordAt(shop.pictureUrl(GoodsShopEndpoints::kPngPath));
    EBImageDownloader cancelled(model, &answers);
    cancelled.startDownload();
    cancelled.cancel();
    auto destroyed = std::make_unique<EBImageDownloader>(model, &answers);
    destroyed->startDownload();
    destroyed.reset();
    server.release(GoodsShopEndpoints::kPngPath);
    velorin_test::runFramesFor(0.2);
    EXPECT_EQ(answers.count(), 0);
    EXPECT_EQ(model->image, nullptr);
}

} // namespace
