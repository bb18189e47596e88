// The outcome of one account request as its delegate hears it.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

struct TMUCReslut {
    static constexpr const char* kReasonOk = "ok";
    static constexpr const char* kReasonFail = "fail";
    static constexpr const char* kReasonNoNetwork = "please check network";

    // The request type (TMManager::RequestType).
    std::int32_t requestCode = 0;
    // kReasonOk, kReasonFail or kReasonNoNetwork.
    std::string reason;
    // The reply's "data": an object, a text, or null when there was none.
    Json::Value data;
};
