#include "online/account/TMSign.h"

#include "engine2d/support/Utf8.h"
#include "services/FRSign.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Printable ASCII that an address holds as it is.
bool staysInAddress(unsigned char c) { return c > 0x20 && c < 0x7F && !std::strchr("\"%<>[\\]^`{|}", c); }

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string shifted(std::string_view text, int step)
{
    std::vector<std::uint16_t> units = Utf8::toUtf16(text);
    for (std::uint16_t& unit : units) {
        unit = static_cast<std::uint16_t>(unit + step);
    }
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint16_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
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
