/*
 * Tests the core request, one HTTP exchange reported to its delegate either as didFinishWithData
 * with the body or as didFailWithError with a description and the caller's request type.
 * exchange() sets the delegate, sends, and runs frames until an outcome is recorded. The cases
 * check that any completed reply counts as finished whatever its status, which methods carry a
 * body, that a missing URL sends nothing, how connection failures are reported, that too many
 * redirects end with no outcome, that cancelled or destroyed requests never call back, and that a
 * one-off request owns itself.
 */
#include "sdk/common/TMCoreRequest.h"

#include "tests/sdk/SdkFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace velorin_test;

namespace {

struct Outcome {
    bool finished = false;
    std::string body; // or the failure's description
    int failedType = 0;
};

class RecordingDelegate : public TMCoreRequestDelegate {
public:
    void didFinishWithData(const std::string& data, TMCoreRequest* request) override
    {
        // A success has no request type to report, so 0 is stored in its place.
        outcomes.push_back({ true, data, 0 });
        last = request;
    }
    void didFailWithError(const std::string& description, int requestType) override
    {
        outcomes.push_back({ false, description, requestType });
    }

    std::vector<Outcome> outcomes;
    TMCoreRequest* last = nullptr;
};

class TMCoreRequestTest : public SdkTest {
protected:
    // Sends and waits for the one outcome.
    bool exchange(TMCoreRequest& request)
    {
        request.setPDelegate(&delegate);
        request.request();
        return framesUntil([&] { return !delegate.outcomes.empty(); });
    }

    RecordingDelegate delegate;
};

TEST_F(TMCoreRequestTest, AnyCompletedReplyIsDeliveredWithItsBodyWhateverItsStatus)
{
    struct Case {
        int status;
        const char* body;
    };
    const Case cases[] = { { 200, R"({"result":1})" }, { 500, "server trouble" }, { 404, "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        const std::string path = "/status" + std::to_string(c.status);
        server.reply(path, reply);
        delegate.outcomes.clear();
        TMCoreRequest request;
        request.setPRequestURL(server.url(path));
        ASSERT_TRUE(exchange(request));
        ASSERT_EQ(delegate.outcomes.size(), 1u);
        EXPECT_TRUE(delegate.outcomes[0].finished);
        EXPECT_EQ(delegate.outcomes[0].body, c.body);
        EXPECT_EQ(delegate.last, &request);
        // receivedData() is empty once the delegate has returned, so the body is read only inside
        // didFinishWithData.
        EXPECT_TRUE(request.receivedData().empty()) << "the buffer is emptied after the delegate returns";
    }
}

TEST_F(TMCoreRequestTest, OnlyPostAndPutCarryTheBodyAndAnUnsetMethodBecomesGet)
{
    struct Case {
        const char* method; // empty: unset
        bool withBody;
        const char* sentMethod;
        const char* sentBody;
    };
    // GET drops a body it was given, POST without a body sends none, and an unset method is sent
    // as GET and then reads back as "GET".
    const Case cases[] = {
        { "GET", true, "GET", "" },
        { "PUT", true, "PUT", "n=1" },
        { "POST", true, "POST", "n=1" },
        { "POST", false, "POST", "" },
        { "", true, "GET", "" },
    };
    server.reply("/method", Reply {});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.withBody ? " with a body" : ""));
        delegate.outcomes.clear();
        std::size_t before = server.requests().size();
        TMCoreRequest request;
        request.setPRequestURL(server.url("/method"));
        // An empty method in the table leaves the method unset.
        if (*c.method) {
            request.setPRequestMehtod(c.method);
        }
        if (c.withBody) {
            request.setPPostData("n=1");
        }
        ASSERT_TRUE(exchange(request));
        std::vector<RecordedRequest> sent = server.requests();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().method, c.sentMethod);
        EXPECT_EQ(sent.back().body, c.sentBody);
        EXPECT_EQ(request.pRequestMehtod(), c.sentMethod);
    }
}

TEST_F(TMCoreRequestTest, WithoutAnAddressNothingIsSentAndNothingReported)
{
    TMCoreRequest request;
    request.setPDelegate(&delegate);
    request.request();
    frames(30);
    // With no URL, 30 frames pass with no request, nothing in flight and no delegate call.
    EXPECT_FALSE(request.isInFlight());
    EXPECT_TRUE(delegate.outcomes.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TMCoreRequestTest, ConnectionFailuresReportTheDescriptionAndTheCallersType)
{
    // A port that was listening and is closed now: the connection is refused.
    std::string refused;
    {
        // The server is made and destroyed inside the block, so its port no longer listens and the
        // connection is refused.
        TestServer gone;
        refused = gone.url("/x");
    }
    Reply slow;
    // The reply is held 3000 ms against a 0.3 s timeout in the "timed out" case.
    slow.delayMs = 3000;
    server.reply("/slow", slow);
    struct Case {
        const char* name;
        std::string url;
        double timeout;
    };
    const Case cases[] = {
        { "refused", refused, TMCoreRequest::kDefaultTimeoutSeconds },
        { "timed out", server.url("/slow"), 0.3 },
        { "bad host", "http://ads.velorin.invalid/x", TMCoreRequest::kDefaultTimeoutSeconds },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.outcomes.clear();
        TMCoreRequest request;
        request.setPRequestURL(c.url);
        // The type 7 is only a marker, and it must come back in didFailWithError.
        request.setPRequestType(7);
        request.setPRequestTimeout(c.timeout);
        ASSERT_TRUE(exchange(request));
        ASSERT_EQ(delegate.outcomes.size(), 1u);
        EXPECT_FALSE(delegate.outcomes[0].finished);
        EXPECT_EQ(delegate.outcomes[0].failedType, 7);
        EXPECT_FALSE(delegate.outcomes[0].body.empty()) << "the failure's description";
    }
}

TEST_F(TMCoreRequestTest, ARedirectChainLongerThanTheLimitEndsWithoutAnyOutcome)
{
    // "/hop?n" redirects to "/hop?n-1"; "/hop?0" answers.
    server.handle("/hop", [this](const RecordedRequest& request) {
        // The query is the number of redirects still to go.
        int left = std::stoi(request.query);
        Reply reply;
        if (left > 0) {
            reply.status = 302;
            reply.headers.push_back({ "Location", server.url("/hop?" + std::to_string(left - 1)) });
        } else {
            reply.body = "arrived";
        }
        return reply;
    });
    struct Case {
        int limit;
        int redirects;
        bool arrives;
    };
    // With a limit of 3, three redirects arrive and four give no outcome after 3 + 1 = 4 requests;
    // a limit of 0 makes one request and stops at the first redirect; the default limit follows
    // 40.
    const Case cases[] = { { 3, 3, true }, { 3, 4, false }, { 0, 1, false },
        { TMCoreRequest::kDefaultJumpCount, 40, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.redirects) + " redirects, limit " + std::to_string(c.limit));
        delegate.outcomes.clear();
        std::size_t before = server.requestsTo("/hop").size();
        TMCoreRequest request;
        request.setPDelegate(&delegate);
        request.setPRequestJumpCount(c.limit);
        request.setPRequestURL(server.url("/hop?" + std::to_string(c.redirects)));
        request.request();
        // Waiting on isInFlight, not on an outcome, because a chain over the limit ends with none.
        ASSERT_TRUE(framesUntil([&] { return !request.isInFlight(); }));
        if (c.arrives) {
            ASSERT_EQ(delegate.outcomes.size(), 1u);
            EXPECT_EQ(delegate.outcomes[0].body, "arrived");
        } else {
            EXPECT_TRUE(delegate.outcomes.empty());
            EXPECT_EQ(server.requestsTo("/hop").size() - before, static_cast<std::size_t>(c.limit + 1));
        }
    }
}

TEST_F(TMCoreRequestTest, ACancelledOrDestroyedRequestIsNeverHeardFrom)
{
    server.hold("/held");
    // The route is held, so both requests wait for release and their answers only come after one
    // is destroyed and the other cancelled.
    server.reply("/held", Reply {});
    auto destroyed = std::make_unique<TMCoreRequest>();
    destroyed->setPDelegate(&delegate);
    destroyed->setPRequestURL(server.url("/held"));
    destroyed->request();
    TMCoreRequest cancelled;
    cancelled.setPDelegate(&delegate);
    cancelled.setPRequestURL(server.url("/held"));
    cancelled.request();
    // Both requests reach the server first, so their answers do come back and only cancel and
    // destruction keep them from the delegate.
    ASSERT_TRUE(server.waitForRequests(2));
    destroyed.reset();
    cancelled.cancel();
    server.release("/held");
    frames(60);
    EXPECT_TRUE(delegate.outcomes.empty());
}

TEST_F(TMCoreRequestTest, AOneOffRequestReportsAndLetsGoOfItself)
{
    Reply done;
    done.body = "done";
    server.reply("/once", done);
    auto request = std::make_unique<TMCoreRequest>();
    request->setPDelegate(&delegate);
    request->setPRequestURL(server.url("/once"));
    // requestOneOff takes ownership; the request reports to its delegate and frees itself with no
    // caller holding it.
    TMCoreRequest::requestOneOff(std::move(request));
    ASSERT_TRUE(framesUntil([&] { return !delegate.outcomes.empty(); }));
    EXPECT_EQ(delegate.outcomes[0].body, "done");
    // Without an address it is let go of at once (the leak checker would see
    // it otherwise).
    TMCoreRequest::requestOneOff(std::make_unique<TMCoreRequest>());
}

} // namespace
