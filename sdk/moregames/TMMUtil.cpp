/*
 * Helpers for the cross-promotion requests: the device query string used in every URL, the request
 * and record signs and the check of a stored sign, version comparison, and number reading that
 * does not depend on the locale. Device facts come from UIDeviceExtend and the engine's Locale.
 * Each query value is percent-encoded as it is appended.
 */
#include "sdk/moregames/TMMUtil.h"

#include "sdk/common/UIDeviceExtend.h"

#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/support/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

namespace {

std::string orNullText(std::string text)
{
    // Empty values are sent as kNullText instead of as empty parameters.
    return text.empty() ? TMMUtil::kNullText : text;
}

// The language part of the most preferred language ("zh" of "zh-Hans").
std::string languageCode()
{
    // front() requires at least one preferred language.
    std::string language = engine2d::Locale::preferredLanguages().front();
    // Without a hyphen, find returns npos and the whole language is kept.
    return language.substr(0, language.find('-'));
}

// The number at the start of a text after blanks and a "+", whatever the
// locale; 0 when there is none or it does not fit.
template <typename Number> Number leadingNumber(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    // from_chars does not accept a leading plus, so it is skipped here; a minus is still read.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    Number value {};
    // Text after the number is ignored, so " +12abc" gives 12.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
        return Number {};
    }
    return value;
}

} // namespace

std::string TMMUtil::commonParameters()
{
    UIDeviceExtend& device = UIDeviceExtend::currentDevice();
    const std::string model = device.model();
    // The order of this table is the order of the query; a model containing "iPad" is sent as ipad
    // and any other as iphone.
    const std::pair<const char*, std::string> values[] = {
        { "devicetype", model.find("iPad") != std::string::npos ? "ipad" : "iphone" },
        { "mac", macaddress().value_or(kNullText) },
        { "udid", udid() },
        { "time", std::to_string(static_cast<long long>(std::time(nullptr))) },
        { "sdkver", kSdkVersion },
        { "country", orNullText(engine2d::Locale::countryCode()) },
        // No advertising limit is kept on this system.
        { "lad", "0" },
        { "language", languageCode() },
        { "appversion", UIDeviceExtend::bundleShortVersion().empty() ? "nil" : UIDeviceExtend::bundleShortVersion() },
        { "systemver", orNullText(device.systemVersion()) },
        { "devicename", orNullText(platform()) },
    };
    std::string query;
    for (const auto& [key, value] : values) {
        // Keys are literals and are appended as they are; only the values are encoded.
        query += (query.empty() ? "" : "&") + std::string(key) + "=" + engine2d::HttpClient::percentEncode(value);
    }
    return query;
}

std::string TMMUtil::parameters(const std::string& appId)
{
    return commonParameters() + "&appid=" + engine2d::HttpClient::percentEncode(appId);
}

std::int32_t TMMUtil::sign(std::string_view text)
{
    // The hash runs over the UTF-16 form of the text, so the same text always gives the same
    // 32-bit sign.
    return engine2d::keylessHash(Utf8::toUtf16(text), kHashConstants);
}

bool TMMUtil::signMatches(const std::string& signText, std::string_view fields)
{
    std::int64_t value = 0;
    const char* end = signText.data() + signText.size();
    auto [stop, error] = std::from_chars(signText.data(), end, value);
    // The stored sign must be a whole decimal number with nothing after it, so "12a" and "" fail;
    // "-5" matches when the hash is -5.
    return !signText.empty() && error == std::errc() && stop == end && value == sign(fields);
}

int TMMUtil::compareVersion(std::string_view version, std::string_view anotherVersion)
{
    // Each version is read as five dotted parts, with missing parts as 0 and parts past the fifth
    // ignored; "1.2" against "1.2.0.0.1" gives -1.
    auto components = [](std::string_view text) {
        std::vector<std::int64_t> parts;
        while (parts.size() < 5) {
            std::size_t dot = text.find('.');
            parts.push_back(integerValue(std::string(text.substr(0, dot))));
            if (dot == std::string_view::npos) {
                break;
            }
            text.remove_prefix(dot + 1);
        }
        parts.resize(5, 0);
        return parts;
    };
    std::vector<std::int64_t> v = components(version);
    std::vector<std::int64_t> w = components(anotherVersion);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != w[i]) {
            return v[i] > w[i] ? 1 : -1;
        }
    }
    return 0;
}

std::optional<std::string> TMMUtil::macaddress()
{
    std::optional<std::string> address = UIDeviceExtend::currentDevice().macaddress();
    if (address) {
        // The address is lowercased so it reads the same whatever case the device reports.
        std::transform(address->begin(), address->end(), address->begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return address;
}

std::string TMMUtil::udid() { return UIDeviceExtend::currentDevice().uniqueIdentifier(); }

std::string TMMUtil::platform() { return UIDeviceExtend::currentDevice().platform(); }

std::int64_t TMMUtil::integerValue(const std::string& text)
{
    return leadingNumber<std::int64_t>(text);
}

double TMMUtil::doubleValue(const std::string& text)
{
    double value = leadingNumber<double>(text);
    // Text such as "inf" or "nan" parses to a non-finite value, which comes back as 0.
    return std::isfinite(value) ? value : 0.0;
}
