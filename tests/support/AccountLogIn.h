// The account front's log-ins against the loopback account server, with the
// order of the replies in the test's hands.
#pragma once

#include <functional>

#include "online/account/TMUserCenterController.h"
#include "sdk/account/TMManager.h"
#include "sdk/account/TessimoUcDelegate.h"
#include "tests/support/AccountEndpoints.h"
#include "tests/support/Frames.h"

namespace velorin_test {

// The front's first log-in, held unanswered at the account server: the
// front started, the server time let go once the account library may talk
// to the server (the log-in follows it), and then waited for until the
// log-in request has arrived. False when either wait runs out.
inline bool startWithTheLogInHeld(AccountEndpoints& endpoints, const std::function<void()>& start)
{
    endpoints.hold("user/login");
    endpoints.hold("unit/serverTime");
    start();
    if (!runFramesUntil([] { return TMManager::sharedTMManager() && TMManager::sharedTMManager()->shouldSDK(); })) {
        return false;
    }
    endpoints.release("unit/serverTime");
    return runFramesUntil([&endpoints] { return !endpoints.calls("user/login").empty(); });
}

// Stands between the account client and the front (install it with
// TessimoUc::setDelegate after the front's start): hands every outcome on
// and counts them. With the heartbeat off every request the engine sends has
// one outcome, so the client has heard all there is once the count reaches
// the number of requests sent, less the ones whose replies the server holds.
class FrontOutcomeRelay final : public TessimoUcDelegate {
public:
    void didSuccessWithResult(const TMUCReslut& result) override
    {
        TMUserCenterController::sharedController().didSuccessWithResult(result);
        ++m_heard;
    }
    void didFailWithResult(const TMUCReslut& result) override
    {
        TMUserCenterController::sharedController().didFailWithResult(result);
        ++m_heard;
    }

    int heard() const { return m_heard; }

    // Runs frames until every reply but the held ones has been heard.
    bool settle(int held = 0) const
    {
        return runFramesUntil([this, held] {
            const TMManager* engine = TMManager::sharedTMManager();
            return engine && m_heard == engine->lastRequestId() - held;
        });
    }

private:
    int m_heard = 0;
};

} // namespace velorin_test
