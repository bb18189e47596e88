// The outcome of one account request as its delegate hears it.
#pragma once

#include "sdk/account/TMSession.h"

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

struct TMUCReslut {
    static constexpr const char* kReasonOk = "ok";
    static constexpr const char* kReasonFail = "fail";
    static constexpr const char* kReasonNoNetwork = "please check network";

    // The request type (TMManager::RequestType).
    std::int32_t requestCode = 0;
    // The number the engine gave the request when it sent it: an outcome
    // answers the request that sent it, whatever else is in flight.
    int requestId = 0;
    // kReasonOk, kReasonFail or kReasonNoNetwork.
    std::string reason;
    // The reply's "data": an object, a text, or null when there was none.
    Json::Value data;
    // A log-in's success: the session it opened (with its login token, which
    // data leaves out).
    std::optional<TMSession> session;
};
