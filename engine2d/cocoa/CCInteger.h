// A reference-counted integer (for example a touch's slot number).
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCInteger : public CCObject {
public:
    explicit CCInteger(int value) : m_nValue(value) {}

    static CCInteger* create(int value);

    int getValue() const { return m_nValue; }

private:
    int m_nValue;
};

} // namespace engine2d
