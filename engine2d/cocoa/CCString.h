// A reference-counted text with numeric conversions.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCString : public CCObject {
public:
    CCString() = default;
    explicit CCString(const char* text);

    static CCString* create(const char* text);
    // Formats into at most 100 KB (the terminator included); a longer result
    // is cut. The format must be a constant of the program, never outside text.
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.size()); }

    // The leading decimal number (spaces and a sign allowed), else 0.
    int intValue() const;
    // The leading floating-point number, else 0.
    float floatValue() const;
    // False for "", "0" and "false" only.
    bool boolValue() const;

    bool isEqual(const CCObject* other) override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    std::string m_sString;
};

} // namespace engine2d
