/*
 * Checks that the server's JSON values are text and reads its decimal texts into an int or a time,
 * refusing anything that is not strictly digits. Both readers check every character with allDigits
 * before converting, so strtoll and strtod never see leading spaces, "+" signs or exponents, which
 * they would otherwise accept.
 */
#include "services/goodsshop/EBEventDataModel.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// 9999-12-31 23:59:59 UTC: later moments cannot be shown as dates.
constexpr double kLastTime = 253402300799.0;

// True only when [from, to) is non-empty and holds ASCII digits; an empty range fails, so "" and
// "-" are no integer, and ".5" or "5." no time.
bool allDigits(const std::string& text, std::size_t from, std::size_t to)
{
    if (from >= to) {
        return false;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

bool EBEventDataModel::objectIsString(const Json::Value& value) { return value.isString(); }

std::optional<int> EBEventDataModel::readInteger(const std::string& text)
{
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    // At most ten digits keeps strtoll within long long; the range check below then rejects
    // "9999999999", ten digits but too large for an int, while "-2147483648" passes.
    if (!allDigits(text, start, text.size()) || text.size() - start > 10) {
        return std::nullopt;
    }
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<std::time_t> EBEventDataModel::readTime(const std::string& text)
{
    const std::size_t point = text.find('.');
    const std::size_t whole = point == std::string::npos ? text.size() : point;
    if (!allDigits(text, 0, whole) || (point != std::string::npos && !allDigits(text, point + 1, text.size()))) {
        return std::nullopt;
    }
    // Cleared so that an ERANGE left by an earlier call is not taken for one of this conversion.
    errno = 0;
    const double seconds = std::strtod(text.c_str(), nullptr);
    // "253402300800", one second past kLastTime, is refused; an accepted fraction is dropped by
    // truncation, so "12.9" gives 12.
    if (errno != 0 || !std::isfinite(seconds) || seconds > kLastTime) {
        return std::nullopt;
    }
    return static_cast<std::time_t>(seconds);
}
