/*
 * Implements the text object. Construction and create store a copy of the text. createWithFormat
 * prints into a scratch heap buffer and keeps what fits. The numeric readers parse the stored text
 * with the C library on every call.
 */
#include "engine2d/cocoa/CCString.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine2d/platform/CCCommon.h"

namespace engine2d {

namespace {
    constexpr size_t kFormatBufferSize = 100 * 1024;
}

CCString::CCString(const char* text)
    : m_sString(text ? text : "")
{
}

CCString* CCString::create(const char* text)
{
    return static_cast<CCString*>((new CCString(text))->autorelease());
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    // The object is made before any formatting, so a failed allocation, a null format or a
    // formatting error still returns an empty, autoreleased string.
    auto* string = new CCString();
    std::unique_ptr<char, decltype(&std::free)> buffer(
        static_cast<char*>(std::malloc(kFormatBufferSize)), &std::free);
    if (buffer && format) {
        va_list arguments;
        va_start(arguments, format);
        int written = std::vsnprintf(buffer.get(), kFormatBufferSize, format, arguments);
        va_end(arguments);
        if (written >= 0) {
            // vsnprintf terminates the cut text, so this copy keeps at most kFormatBufferSize
            // minus one characters.
            string->m_sString = buffer.get();
        }
    }
    return static_cast<CCString*>(string->autorelease());
}

int CCString::intValue() const
{
    if (m_sString.empty()) {
        return 0;
    }
    // Out-of-range numbers saturate rather than wrap.
    long value = std::strtol(m_sString.c_str(), nullptr, 10);
    // Example: "3000000000" gives INT_MAX where long is wider than int. Where long is not wider,
    // strtol itself stops at LONG_MAX.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float CCString::floatValue() const
{
    if (m_sString.empty()) {
        return 0.0f;
    }
    return static_cast<float>(std::strtod(m_sString.c_str(), nullptr));
}

// Only these exact texts are false: "1", "no", " 0" and "False" all read as true.
bool CCString::boolValue() const { return !(m_sString.empty() || m_sString == "0" || m_sString == "false"); }

bool CCString::isEqual(const CCObject* other)
{
    // Any object that is not a string compares unequal, including null.
    const auto* string = dynamic_cast<const CCString*>(other);
    return string && string->m_sString == m_sString;
}

CCObject* CCString::copyWithZone(CCZone* zone)
{
    // The copy is made even when a zone is passed; the check only reports the zone.
    CCAssert(!zone, "copy zones are not used");
    auto* copy = new CCString();
    copy->m_sString = m_sString;
    return copy;
}

} // namespace engine2d
