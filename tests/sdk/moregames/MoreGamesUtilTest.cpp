/*
 * Tests the more-games helpers in TMMUtil and the TMMJSONLoader. The signature is checked against
 * shared known answers, on the client and on the server-side code, and must match only as exact
 * decimal text. Version comparison, leading-number parsing and the query string sent with requests
 * are each checked by their own test. Loader tests run against the fixture's local server: a reply
 * is registered on a path, a loader is started, and deliverUntil pumps until the LoaderOutcome
 * delegate records a load or a failure. The query test reads each key back, decoded, through a
 * RecordedRequest.
 */
#include "sdk/moregames/TMMJSONLoader.h"
#include "sdk/moregames/TMMUtil.h"

#include "tests/sdk/MoreGamesFixture.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/ServerFormats.h"

#include <gtest/gtest.h>

#include <string>

using namespace velorin_test;

namespace {

TEST(MoreGamesSignTest, ClientAndServerGiveTheSharedAnswers)
{
    // The client's sign and server::moreGamesSign must each reproduce every entry, so a change on
    // either side shows up as a mismatch naming the text.
    for (const auto& known : known::kMoreGamesSign) {
        EXPECT_EQ(TMMUtil::sign(known.text), known.sign) << known.text;
        EXPECT_EQ(server::moreGamesSign(known.text), known.sign) << known.text;
    }
}

TEST(MoreGamesSignTest, EmptyTextHasTheFixedValueAndSingleCharactersDiffer)
{
    // The empty text still yields a value; the test holds only that it is not zero.
    EXPECT_NE(TMMUtil::sign(""), 0);
    EXPECT_NE(TMMUtil::sign("a"), TMMUtil::sign("b"));
    // Not the game server's signature: the two servers share no constants.
    EXPECT_NE(TMMUtil::sign("a,b"), server::frSign("a,b"));
}

TEST(MoreGamesSignTest, OnlyTheExactDecimalSignMatches)
{
    // The fields are in the comma-joined form that a signature covers.
    const std::string fields = "game2,150,0,0";
    const std::string sign = std::to_string(TMMUtil::sign(fields));
    struct Case {
        std::string text;
        bool matches;
    };
    // Only the exact decimal text of the sign matches. A neighbouring value, a trailing or leading
    // character, the empty text and a 23-digit number are all refused.
    const Case cases[] = {
        { sign, true },
        { std::to_string(TMMUtil::sign(fields) + 1), false },
        { sign + "x", false },
        { " " + sign, false },
        { "", false },
        { "99999999999999999999999", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMMUtil::signMatches(c.text, fields), c.matches) << "'" << c.text << "'";
    }
}

TEST(MoreGamesVersionTest, ComparesTheFirstFiveComponents)
{
    struct Case {
        const char* v;
        const char* w;
        int result;
    };
    // compareVersion returns -1, 0 or 1. Missing components count as zero, so "4.0" equals "4".
    // Components past the fifth are ignored, so the .6 and .7 case gives 0. Components compare as
    // numbers, so "10.0" ranks above "9.9". The empty text equals "0".
    const Case cases[] = {
        { "4.0", "4", 0 },
        { "4.0.1", "4", 1 },
        { "3.2", "4.0", -1 },
        { "1.2.3.4.5.6", "1.2.3.4.5.7", 0 },
        { "1.2.3.4.6", "1.2.3.4.5", 1 },
        { "10.0", "9.9", 1 },
        { "6.1.0-13-amd64", "4.0", 1 },
        { "", "0", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMMUtil::compareVersion(c.v, c.w), c.result) << c.v << " vs " << c.w;
    }
}

TEST(MoreGamesVersionTest, TextsReadByTheirLeadingNumber)
{
    // Leading spaces and a sign are accepted and trailing text is ignored, while no digits at all
    // gives 0. doubleValue gives 0 for a value beyond double range, such as 1e999.
    EXPECT_EQ(TMMUtil::integerValue("12abc"), 12);
    EXPECT_EQ(TMMUtil::integerValue(" -3"), -3);
    EXPECT_EQ(TMMUtil::integerValue("abc"), 0);
    EXPECT_EQ(TMMUtil::doubleValue("2.5"), 2.5);
    EXPECT_EQ(TMMUtil::doubleValue("1e999"), 0.0);
}

class MoreGamesQueryTest : public MoreGamesTest { };

TEST_F(MoreGamesQueryTest, EveryKeyIsSentAndEveryValueEncoded)
{
    // With the locale set to fr_FR, the country key is expected to read "FR".
    ScopedEnv country { "LC_ALL", "fr_FR.UTF-8" };
    const std::string query = TMMUtil::parameters("a&b=c d");
    // The raw query is checked so that the appid is seen percent-encoded: "&" becomes %26, "=" %3D
    // and a space %20. The decoded value below is the original text.
    EXPECT_NE(query.find("&appid=a%26b%3Dc%20d"), std::string::npos) << query;
    RecordedRequest request;
    request.query = query;
    // Every listed key must be present, whatever its value.
    for (const char* key : { "devicetype", "mac", "udid", "time", "sdkver", "country", "lad", "language",
             "appversion", "systemver", "devicename", "appid" }) {
        EXPECT_TRUE(request.queryValue(key)) << key << " missing from " << query;
    }
    EXPECT_EQ(request.queryValue("sdkver"), "2.0");
    EXPECT_EQ(request.queryValue("country"), "FR");
    EXPECT_EQ(request.queryValue("appid"), "a&b=c d");
    EXPECT_EQ(request.queryValue("udid"), TMMUtil::udid());
    // mac is either kNullText or lowercase hex digits with no separators.
    const std::string mac = request.queryValue("mac").value_or("");
    EXPECT_TRUE(mac == TMMUtil::kNullText || mac.find_first_not_of("0123456789abcdef") == std::string::npos)
        << mac;
}

// The outcomes of one loader.
class LoaderOutcome : public TMMJSONLoaderDelegate {
public:
    void JSONLoaderDidLoad(TMMJSONLoader*, const Json::Value& value) override
    {
        // Loads are counted, not only flagged, so a second report for one loader can be seen.
        ++loads;
        loaded = true;
        result = value;
    }
    void JSONLoaderDidFailedLoad(TMMJSONLoader*, const TMMJSONLoaderError& failure) override
    {
        failed = true;
        error = failure;
    }
    // True once either callback has fired.
    bool done() const { return loaded || failed; }

    int loads = 0;
    bool loaded = false;
    bool failed = false;
    Json::Value result;
    TMMJSONLoaderError error;
};

class MoreGamesLoaderTest : public MoreGamesTest { };

// A 200 reply loads only when its body parses as a UTF-8 JSON object or array. Anything else, the
// empty body included, fails in kParseErrorDomain with code 404.
TEST_F(MoreGamesLoaderTest, OnlyUtf8ObjectsAndArraysLoad)
{
    struct Case {
        const char* name;
        std::string body;
        bool loads;
    };
    const Case cases[] = {
        { "object", R"({"a":"1"})", true },
        { "array", R"([1,2])", true },
        { "bare number", "42", false },
        { "not UTF-8", "{\"a\":\"\xff\"}", false },
        { "HTML", "<html>gone</html>", false },
        { "empty", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a path from its index, so a reply registered for one case cannot answer
        // another.
        const std::string path = "/loader/" + std::to_string(&c - cases);
        server.reply(path, replyOf(200, c.body));
        LoaderOutcome outcome;
        TMMJSONLoader loader(server.url(path), &outcome);
        loader.start();
        // ASSERT stops the case if the loader never reports, instead of reading an unset outcome.
        ASSERT_TRUE(deliverUntil([&] { return outcome.done(); }));
        EXPECT_EQ(outcome.loaded, c.loads);
        if (!c.loads) {
            EXPECT_EQ(outcome.error.domain, TMMJSONLoader::kParseErrorDomain);
            EXPECT_EQ(outcome.error.code, 404);
        }
    }
}

TEST_F(MoreGamesLoaderTest, OnlyTheLastStartReportsAndACancelledLoaderIsSilent)
{
    server.reply("/loader/a", replyOf(200, R"({"n":"1"})"));
    LoaderOutcome outcome;
    TMMJSONLoader loader(server.url("/loader/a"), &outcome);
    loader.start();
    // A second start on the same loader: the check below requires that only one load reaches the
    // delegate.
    loader.start();
    ASSERT_TRUE(deliverUntil([&] { return outcome.done(); }));

    LoaderOutcome silent;
    TMMJSONLoader cancelled(server.url("/loader/a"), &silent);
    cancelled.start();
    cancelled.cancel();
    // A loader started after them has its answer once theirs would be in.
    LoaderOutcome later;
    TMMJSONLoader last(server.url("/loader/a"), &later);
    last.start();
    ASSERT_TRUE(deliverUntil([&] { return later.done(); }));
    // Extra frames give any late or duplicate callback time to arrive before the counts are read.
    frames(5);
    EXPECT_EQ(outcome.loads, 1);
    EXPECT_FALSE(silent.done());
    // Cancelling also clears the loader's delegate.
    EXPECT_EQ(cancelled.delegate(), nullptr);
}

} // namespace
