// The account client against its loopback server (AccountEndpoints) in the
// sdk's world (SdkFixture.h): the calendar clock fixed, the server's clock
// kServerAhead seconds ahead of it, and a delegate that records every
// outcome. Afterwards the client's engine is let go of.
#pragma once

#include "sdk/account/TMManager.h"
#include "sdk/account/TessimoUc.h"
#include "sdk/account/TessimoUcDelegate.h"

#include "analytics/CorvaneClock.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/AccountEndpoints.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velorin_test {

class RecordingAccountDelegate final : public TessimoUcDelegate {
public:
    struct Outcome {
        bool success;
        TMUCReslut result;
    };

    void didSuccessWithResult(const TMUCReslut& result) override { outcomes.push_back({ true, result }); }
    void didFailWithResult(const TMUCReslut& result) override { outcomes.push_back({ false, result }); }

    // The outcomes of one request type, in order.
    std::vector<Outcome> of(int type) const
    {
        std::vector<Outcome> found;
        for (const Outcome& outcome : outcomes) {
            if (outcome.result.requestCode == type) {
                found.push_back(outcome);
            }
        }
        return found;
    }

    std::vector<Outcome> outcomes;
};

class AccountTest : public SdkTest {
protected:
    static constexpr const char* kAppKey = "6D2F9E3A-B705-C1E8-4A6B-D93C07E5F182";
    static constexpr const char* kSecretKey = "1C7E0B3F62D8A04C9E15B73F0A28C6D4E";
    static constexpr std::int64_t kLocalTime = 1800000000;
    static constexpr std::int64_t kServerAhead = 12345;

    void SetUp() override
    {
        SdkTest::SetUp();
        CorvaneClock::fix(static_cast<std::time_t>(kLocalTime));
    }

    void TearDown() override
    {
        TessimoUc::purge();
        CorvaneClock::release();
        SdkTest::TearDown();
    }

    // Starts the client and waits for the outcomes of its start (the switch
    // configuration and the server time).
    void start()
    {
        TessimoUc::initWithAppKey(kAppKey, kSecretKey);
        TessimoUc::setDelegate(&delegate);
        ASSERT_TRUE(waitForOutcomes(2));
    }

    // Starts and logs in without an account.
    void startAndLogIn()
    {
        start();
        TMUserInfo anonymous;
        anonymous.userName = "";
        anonymous.password = "";
        TessimoUc::loginWithTMUserInfo(&anonymous);
        ASSERT_TRUE(waitForOutcomes(3));
        ASSERT_TRUE(delegate.outcomes.back().success);
    }

    // Waits for the delegate to have heard count outcomes in all; the
    // scheduler does not run meanwhile.
    bool waitForOutcomes(size_t count)
    {
        return deliverUntil([&] { return delegate.outcomes.size() >= count; });
    }

    TMManager& engine() { return *TMManager::sharedTMManager(); }

    AccountEndpoints account { server, kAppKey, kSecretKey, kLocalTime + kServerAhead };
    ScopedEnv accountServer { "VELORIN_SETTING_AccountServer", account.baseUrl().c_str() };
    RecordingAccountDelegate delegate;
};

} // namespace velorin_test
