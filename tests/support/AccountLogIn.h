// The account front's first log-in, held unanswered at the account server:
// the front started, the server time let go once the account library may
// talk to the server (the log-in follows it), and then waited for until the
// log-in request has arrived. False when either wait runs out.
#pragma once

#include <functional>

#include "sdk/account/TMManager.h"
#include "tests/support/AccountEndpoints.h"
#include "tests/support/Frames.h"
#include "tests/support/TestServer.h"

namespace velorin_test {

inline bool startWithTheLogInHeld(
    AccountEndpoints& endpoints, const TestServer& server, const std::function<void()>& start)
{
    endpoints.hold("user/login");
    endpoints.hold("unit/serverTime");
    start();
    if (!runFramesUntil([] { return TMManager::sharedTMManager() && TMManager::sharedTMManager()->shouldSDK(); })) {
        return false;
    }
    endpoints.release("unit/serverTime");
    return runFramesUntil([&server] {
        for (const RecordedRequest& request : server.requests()) {
            if (request.path.find("user/login") != std::string::npos) {
                return true;
            }
        }
        return false;
    });
}

} // namespace velorin_test
