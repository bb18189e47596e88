// Class-level helpers of the more-games library: the query every request of
// the cross-promotion server carries, the keyless hash that signs requests
// and checks replies and stored records, version comparison and the device
// facts.
#pragma once

#include "engine2d/support/KeylessHash.h"

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TMMUtil {
public:
    // Chosen once and shared with the cross-promotion server; changing any
    // of them makes every stored record and every reply fail its check.
    static constexpr engine2d::KeylessHashConstants kHashConstants = { 0x2D41, 5, 0x0FFFFFFFu, 1 + (1u << 10),
        0x0FE00000u, 21 };
    static constexpr const char* kSdkVersion = "2.0";
    // Written for a fact the system cannot give.
    static constexpr const char* kNullText = "(null)";

    // "devicetype=...&mac=...&udid=...&time=...&sdkver=...&country=...&lad=...
    // &language=...&appversion=...&systemver=...&devicename=..." with every
    // value percent-encoded.
    static std::string commonParameters();
    // commonParameters followed by "&appid=" and the encoded app id.
    static std::string parameters(const std::string& appId);

    // The hash of UTF-8 text over its UTF-16 code units.
    static std::int32_t sign(std::string_view text);
    // True when the text is exactly the decimal hash of the fields: a sign
    // with anything around its digits, or one off, does not match.
    static bool signMatches(const std::string& signText, std::string_view fields);

    // 1, 0 or -1 over the first five dot-separated components, each read as
    // an integer, a missing one as 0.
    static int compareVersion(std::string_view version, std::string_view anotherVersion);

    // The network hardware address as twelve lower-case hex digits, or none.
    static std::optional<std::string> macaddress();
    // The per-install device identifier.
    static std::string udid();
    // The hardware model identifier.
    static std::string platform();

    static bool objectIsString(const Json::Value& value) { return value.isString(); }
    // The leading number of a text as the platform reads it ("12abc" is 12,
    // "abc" is 0).
    static std::int64_t integerValue(const std::string& text);
    static double doubleValue(const std::string& text);
};
