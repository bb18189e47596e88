/*
 * Implements the account helper's hash, address escaping, parameter signing and UTF-16 shifts on
 * top of FRSign and the UTF-8 helpers. parametersSign escapes each key and value with strFromObj
 * and concatenates them in the map's sorted key order. It then stores the decimal hash back into
 * the same map. The two shifts convert to UTF-16, add the step to every unit with 16-bit
 * wrap-around, and convert back.
 */
#include "online/account/TMSign.h"

#include "engine2d/support/Utf8.h"
#include "services/FRSign.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Printable ASCII that an address holds as it is.
bool staysInAddress(unsigned char c) { return c > 0x20 && c < 0x7F && !std::strchr("\"%<>[\\]^`{|}", c); }

std::string shifted(std::string_view text, int step)
{
    std::vector<std::uint16_t> units = Utf8::toUtf16(text);
    for (std::uint16_t& unit : units) {
        unit = static_cast<std::uint16_t>(unit + step);
    }
    return Utf8::fromUtf16(units);
}

} // namespace

std::int32_t TMSign::sign(std::string_view text) { return FRSign::sign(text); }

std::string TMSign::strFromObj(std::string_view value)
{
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (staysInAddress(byte)) {
            out += c;
        } else {
            char escaped[4];
            // This produces upper-case two-digit hex: a blank becomes %20 and byte 0xC3 becomes
            // %C3. The four-byte buffer holds "%XX" and the terminator.
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

std::map<std::string, std::string>& TMSign::parametersSign(std::map<std::string, std::string>& parameters)
{
    std::string joined;
    for (const auto& [key, value] : parameters) {
        joined += strFromObj(key) + strFromObj(value);
    }
    parameters["sign"] = std::to_string(sign(joined));
    return parameters;
}

std::string TMSign::stringMinus1(std::string_view text) { return shifted(text, -1); }

std::string TMSign::stringPlus1(std::string_view text) { return shifted(text, 1); }
