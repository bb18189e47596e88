// Redeem codes against the loopback code check, which verifies the
// request's signature and signs its replies with its own code: what each
// reply makes of the code (granted, spent, or locked to be tried again), the
// local store that refuses a spent code without asking and reads an edited
// entry as unused, the code sent intact whatever it holds, the "used"
// notice, time-outs, and the shared manager's one delegate.
#include "online/QNARedeemCodeManager.h"
#include "online/QNARedeemCodeRequest.h"

#include "engine2d/platform/MainThreadQueue.h"
#include "game/settings/SettingsAPI.h"
#include "services/JSONLoader.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/RedeemEndpoints.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using velorin_test::RedeemEndpoints;
using Answer = RedeemEndpoints::Answer;

// What a check reported.
class RedeemOutcomes : public QNARedeemCodeRequestDelegate {
public:
    // Each callback only records its argument, so a test can assert on exactly what was reported
    // and how often.
    void fetcheDataSuccess(int amount) override { granted.push_back(amount); }
    void fetcheDataFailed(const engine2d::HttpError& error) override { failed.push_back(error); }
    void fetcheDataTimeOut(const engine2d::HttpError& error) override { timedOut.push_back(error); }
    // The total across all three kinds, which check() compares before and after a start to tell
    // that some report arrived, whatever its kind.
    std::size_t count() const { return granted.size() + failed.size() + timedOut.size(); }
    void clear()
    {
        granted.clear();
        failed.clear();
        timedOut.clear();
    }

    std::vector<int> granted;
    std::vector<engine2d::HttpError> failed;
    std::vector<engine2d::HttpError> timedOut;
};

class RedeemCodeTest : public velorin_test::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Points the game server setting at the loopback server through the environment, replacing
        // any value already set, before the manager is fetched.
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        // The fixture keeps ownership of the delegate through m_outcomes and passes the manager
        // only the raw pointer.
        manager = QNARedeemCodeManager::sharedManagerWithDelegeta(m_outcomes.get());
    }

    void TearDown() override
    {
        // A check still under way is heard by no later test.
        JSONLoader& loader = manager->request().configureLoader();
        loader.cancel();
        // Restores the default time-out, because a test may have shortened it on the shared
        // manager's loader.
        loader.setTimeOutSeconds(QNARedeemCodeRequest::kTimeOutSeconds);
        server.release(RedeemEndpoints::kPath);
        // Runs the main-thread work the cancelled check queued while this test's server and
        // settings still exist, so none of it runs during a later test.
        engine2d::MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_GameServer");
        PlayerTest::TearDown();
    }

    // Starts a check of the code and runs frames until it reports; false
    // when it reports nothing.
    bool check(const std::string& code, RedeemOutcomes* heard = nullptr)
    {
        // A test that has handed the manager another delegate passes that delegate here, so the
        // wait watches the one that will actually be called.
        RedeemOutcomes& delegate = heard ? *heard : outcomes();
        // Counting before the start means only a report made after this start ends the wait, even
        // when the delegate already holds earlier results.
        const std::size_t before = delegate.count();
        manager->startWithRedeemCode(code);
        // Runs frames until the count rises or the 30.0 limit passes; the lambda captures the
        // delegate and the earlier count by reference.
        return velorin_test::runFramesUntil([&] { return delegate.count() > before; }, 30.0);
    }

    RedeemOutcomes& outcomes() { return *m_outcomes; }

    velorin_test::TestServer server;
    // Built from server, so server must be declared above it, since members are initialized in
    // declaration order.
    RedeemEndpoints endpoint { server };
    // The delegate the shared manager reports to in this test.
    std::unique_ptr<RedeemOutcomes> m_outcomes = std::make_unique<RedeemOutcomes>();
    // Set in SetUp from the shared manager.
    QNARedeemCodeManager* manager = nullptr;
};

TEST_F(RedeemCodeTest, TheSignatureIsTheServersOwn)
{
    // Each entry of the support table gives a one-field text and the sign the server computes for
    // it.
    for (const auto& known : velorin_test::known::kFRSign) {
        EXPECT_EQ(QNARedeemCodeRequest::signOf({ known.text }), std::to_string(known.sign)) << known.text;
    }
    EXPECT_EQ(QNARedeemCodeRequest::signOf({ "100", "1700000000" }), "86889114");
}

TEST_F(RedeemCodeTest, EachReplyGrantsSpendsOrLocksTheCode)
{
    // kSpent covers both the server's "used" answer and a grant of 0; kRefused covers every reply
    // that fails validation or parsing.
    enum Outcome { kGranted, kSpent, kRefused };
    struct Case {
        const char* name;
        Answer answer;
        const char* info;
        Outcome outcome;
        const char* errorDomain; // of a refusal
    };
    // HTML and server-error bodies fail at JSON parsing, so their refusals carry the loader's
    // parse-error domain instead of "validate failed".
    const char* parseFailure = JSONLoader::kParseErrorDomain;
    // Granted amounts run from 1 to 100000 as plain decimal text; 0 counts as spent, while 100001,
    // negatives, exponents, leading blanks, values past any integer and an amount sent as a JSON
    // number are all refused.
    const Case cases[] = {
        { "granted", Answer::Grant, "100", kGranted, "" },
        { "the largest grant", Answer::Grant, "100000", kGranted, "" },
        { "the server says used", Answer::CodeUsed, "", kSpent, "" },
        { "an amount of 0", Answer::Grant, "0", kSpent, "" },
        { "a bad signature", Answer::BadSign, "100", kRefused, "validate failed" },
        { "signed over another time stamp", Answer::OldTimeStamp, "100", kRefused, "validate failed" },
        { "the amount as a number", Answer::NumberInfo, "100", kRefused, "validate failed" },
        { "a negative amount", Answer::Grant, "-5", kRefused, "validate failed" },
        { "more than any reward", Answer::Grant, "100001", kRefused, "validate failed" },
        { "an exponent", Answer::Grant, "1e9", kRefused, "validate failed" },
        { "past every integer", Answer::Grant, "99999999999999999999", kRefused, "validate failed" },
        { "blanks around the amount", Answer::Grant, " 100", kRefused, "validate failed" },
        { "an HTML page", Answer::Html, "", kRefused, parseFailure },
        { "a server error", Answer::ServerError, "", kRefused, parseFailure },
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh code for each case (CODE-1, CODE-2 and so on), so a status stored by one case
        // cannot change how the next is handled.
        const std::string code = "CODE-" + std::to_string(++caseNumber);
        outcomes().clear();
        endpoint.answer(c.answer, c.info);
        // Collects reports while it is in scope; only a refusal must log exactly one line.
        velorin_test::ReportLog log;
        ASSERT_TRUE(check(code));
        const std::vector<velorin_test::RecordedRequest> checks = endpoint.checks();
        ASSERT_FALSE(checks.empty());
        EXPECT_EQ(RedeemEndpoints::value(checks.back(), "code"), code);
        // The first ask always says "unused", because the code has no stored status yet.
        EXPECT_EQ(RedeemEndpoints::value(checks.back(), "status"), "unused");
        switch (c.outcome) {
        case kGranted:
            EXPECT_EQ(outcomes().granted, std::vector<int> { std::atoi(c.info) });
            EXPECT_EQ(manager->getStatusByCode(code), QNARedeemCodeManager::kUsed);
            break;
        case kSpent:
            ASSERT_EQ(outcomes().failed.size(), 1u);
            EXPECT_EQ(outcomes().failed[0].domain, QNARedeemCodeManager::kCodeUsedDomain);
            EXPECT_EQ(outcomes().failed[0].code, QNARedeemCodeManager::kCodeUsedCode);
            EXPECT_EQ(manager->getStatusByCode(code), QNARedeemCodeManager::kUsed);
            break;
        case kRefused:
            EXPECT_TRUE(outcomes().granted.empty());
            ASSERT_EQ(outcomes().failed.size(), 1u);
            EXPECT_EQ(outcomes().failed[0].domain, c.errorDomain);
            EXPECT_NE(outcomes().failed[0].code, QNARedeemCodeManager::kCodeUsedCode);
            // A refusal locks the code instead of marking it used, so the code can be tried again.
            EXPECT_EQ(manager->getStatusByCode(code), QNARedeemCodeManager::kLocked);
            EXPECT_EQ(log.lines().size(), 1u) << log.text();
            break;
        }

        // A spent code is refused here without asking; a locked one is
        // asked again, saying it was locked, and a good reply grants it.
        const std::size_t asked = endpoint.checks().size();
        // Every case then gets a good grant, which separates a second ask of the server from a
        // refusal made from the local store.
        endpoint.answer(Answer::Grant, "100");
        outcomes().clear();
        ASSERT_TRUE(check(code));
        if (c.outcome == kRefused) {
            ASSERT_EQ(endpoint.checks().size(), asked + 1);
            EXPECT_EQ(RedeemEndpoints::value(endpoint.checks().back(), "status"), "locked");
            EXPECT_EQ(outcomes().granted, std::vector<int> { 100 });
        } else {
            // For a spent code the server sees no new request, and the failure comes from the
            // local store with the used code.
            EXPECT_EQ(endpoint.checks().size(), asked);
            ASSERT_EQ(outcomes().failed.size(), 1u);
            EXPECT_EQ(outcomes().failed[0].code, QNARedeemCodeManager::kCodeUsedCode);
        }
        // Whichever path was taken, the code ends up used.
        EXPECT_EQ(manager->getStatusByCode(code), QNARedeemCodeManager::kUsed);
    }
    // Counted over all cases: every request the client sent carried a valid signature.
    EXPECT_EQ(endpoint.badlySignedRequests(), 0);
}

TEST_F(RedeemCodeTest, AGrantTellsTheServerTheCodeIsUsed)
{
    ASSERT_TRUE(check("GIFT"));
    // The used notice arrives separately, after the grant is reported, so frames run again until
    // the endpoint records it.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return !endpoint.notices().empty(); }));
    const velorin_test::RecordedRequest notice = endpoint.notices().front();
    EXPECT_EQ(RedeemEndpoints::value(notice, "code"), "GIFT");
    EXPECT_EQ(RedeemEndpoints::value(notice, "status"), "used");
    EXPECT_NE(manager->connection(), nullptr);
    EXPECT_EQ(endpoint.badlySignedRequests(), 0);

    // Refusals and spent codes send none.
    endpoint.answer(Answer::CodeUsed);
    ASSERT_TRUE(check("SPENT"));
    endpoint.answer(Answer::BadSign);
    ASSERT_TRUE(check("FORGED"));
    // Runs the queued main-thread work first, so a notice queued for SPENT or FORGED would be
    // recorded before the count is taken.
    engine2d::MainThreadQueue::drain();
    EXPECT_EQ(endpoint.notices().size(), 1u);
}

TEST_F(RedeemCodeTest, ACodeReachesTheServerAsTyped)
{
    // Codes holding &, =, spaces, % and + as well as non-ASCII bytes; each must be escaped for the
    // server to read the same code and an "unused" status.
    const std::string codes[] = { "A&B C", "x=1&status=used", "50% off+more", "\xe9\xad\x9a #7" };
    for (const std::string& code : codes) {
        ASSERT_TRUE(check(code)) << code;
        EXPECT_EQ(RedeemEndpoints::value(endpoint.checks().back(), "code"), code);
        EXPECT_EQ(RedeemEndpoints::value(endpoint.checks().back(), "status"), "unused") << code;
        EXPECT_EQ(manager->getStatusByCode(code), QNARedeemCodeManager::kUsed) << code;
    }
    // Every granted code sends its own notice, one per code, and the first carries the first code
    // intact.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return endpoint.notices().size() == std::size(codes); }));
    EXPECT_EQ(RedeemEndpoints::value(endpoint.notices().front(), "code"), codes[0]);
    EXPECT_EQ(endpoint.badlySignedRequests(), 0);
    EXPECT_EQ(outcomes().granted.size(), std::size(codes));
}

TEST_F(RedeemCodeTest, AnEditedEntryReadsUnused)
{
    // Per code, the store keeps a status and a signature over the code and its status, as the
    // cases built with signOf show.
    manager->setCodeStatus("KEPT", QNARedeemCodeManager::kUsed);
    EXPECT_EQ(manager->getStatusByCode("KEPT"), QNARedeemCodeManager::kUsed);
    const std::string usedSign = QNARedeemCodeRequest::signOf({ "KEPT", "used" });
    struct Case {
        const char* name;
        std::string stored;
        int logLines;
    };
    // In every case the entry for KEPT is missing, unreadable or does not match its signature, and
    // it reads as kUnused; only a store that is not JSON or not an object logs a line, while a bad
    // entry inside a good table is quietly read as unused.
    const Case cases[] = {
        { "the status edited", R"({"KEPT":{"status":"locked","sign":")" + usedSign + R"("}})", 0 },
        { "the signature edited", R"({"KEPT":{"status":"used","sign":"1"}})", 0 },
        { "another code's entry", R"({"OTHER":{"status":"used","sign":")" + usedSign + R"("}})", 0 },
        { "a status the store never writes",
            R"({"KEPT":{"status":"spent","sign":")" + QNARedeemCodeRequest::signOf({ "KEPT", "spent" })
                + R"("}})",
            0 },
        { "the entry not an object", R"({"KEPT":"used"})", 0 },
        { "the store not JSON", "{\"KEPT\":", 1 },
        { "the store not a table", R"(["KEPT"])", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing the setting directly replaces the entry that setCodeStatus wrote.
        setStringSetting(QNARedeemCodeManager::kStoreKey, c.stored);
        velorin_test::ReportLog log;
        EXPECT_EQ(manager->getStatusByCode("KEPT"), QNARedeemCodeManager::kUnused);
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.logLines) << log.text();
    }
    // Sent again as unused, and granted.
    ASSERT_TRUE(check("KEPT"));
    // Because the edited entry reads as unused, the check says "unused" rather than "used" or
    // "locked".
    EXPECT_EQ(RedeemEndpoints::value(endpoint.checks().back(), "status"), "unused");
    EXPECT_EQ(outcomes().granted, std::vector<int> { 100 });
}

TEST_F(RedeemCodeTest, ATimeOutKeepsTheCodeLocked)
{
    // With the endpoint stalling, only the loader's time-out can end the check.
    endpoint.answer(Answer::Stall);
    // Short, but long enough for a loaded machine to send the request.
    manager->request().configureLoader().setTimeOutSeconds(1.0);
    ASSERT_TRUE(check("SLOW"));
    ASSERT_EQ(outcomes().timedOut.size(), 1u);
    EXPECT_EQ(outcomes().timedOut[0].code, engine2d::HttpError::kTimedOut);
    EXPECT_TRUE(outcomes().failed.empty());
    // A time-out locks the code like a refusal does, sends no used notice, and the server sees one
    // request.
    EXPECT_EQ(manager->getStatusByCode("SLOW"), QNARedeemCodeManager::kLocked);
    EXPECT_EQ(endpoint.checks().size(), 1u);
    EXPECT_TRUE(endpoint.notices().empty());
}

TEST_F(RedeemCodeTest, NoCodeIsRefusedWithoutAsking)
{
    // An empty code fails validation locally, so no request reaches the server at all.
    ASSERT_TRUE(check(""));
    ASSERT_EQ(outcomes().failed.size(), 1u);
    EXPECT_EQ(outcomes().failed[0].domain, QNARedeemCodeManager::kValidateFailedDomain);
    EXPECT_EQ(outcomes().failed[0].code, QNARedeemCodeManager::kValidateFailedCode);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(RedeemCodeTest, TheSharedManagerReportsToItsFirstDelegate)
{
    RedeemOutcomes later;
    // A second call with another delegate returns the same manager and keeps the first delegate,
    // as the grant below shows.
    EXPECT_EQ(QNARedeemCodeManager::sharedManagerWithDelegeta(&later), manager);
    EXPECT_EQ(QNARedeemCodeManager::sharedManager(), manager);
    ASSERT_TRUE(check("FIRST"));
    EXPECT_EQ(outcomes().granted, std::vector<int> { 100 });
    EXPECT_EQ(later.count(), 0u);
}

TEST_F(RedeemCodeTest, AGrantNobodyTakesLeavesTheCodeLocked)
{
    // The delegate goes while its check is under way.
    velorin_test::ReportLog log;
    manager->startWithRedeemCode("ORPHAN");
    // Destroying the delegate while its check runs leaves the manager with a null delegate.
    m_outcomes.reset();
    EXPECT_EQ(manager->delegate(), nullptr);
    // With nobody to report to, the grant logs one line instead; the code stays locked and no used
    // notice is sent.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return !log.lines().empty(); }));
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_EQ(manager->getStatusByCode("ORPHAN"), QNARedeemCodeManager::kLocked);
    EXPECT_TRUE(endpoint.notices().empty());

    // The next caller's delegate takes its place and is granted the coins.
    RedeemOutcomes next;
    // With the delegate gone, the next caller's delegate fills the empty place, unlike the case
    // where a delegate is already set.
    EXPECT_EQ(QNARedeemCodeManager::sharedManagerWithDelegeta(&next), manager);
    ASSERT_TRUE(check("ORPHAN", &next));
    // The locked code is asked again saying "locked", and this time the grant reaches the new
    // delegate.
    EXPECT_EQ(RedeemEndpoints::value(endpoint.checks().back(), "status"), "locked");
    EXPECT_EQ(next.granted, std::vector<int> { 100 });
}

} // namespace
