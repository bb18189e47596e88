// A reference-counted time stamp in whole seconds since 1970.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCDate : public CCObject {
public:
    // Holds the current time.
    CCDate();

    static CCDate* create();

    int getTime() const { return m_nTime; }
    void setTime(int seconds) { m_nTime = seconds; }
    // This time minus the other's; 0 when there is no other.
    int secondsSince(const CCDate* other) const;

private:
    int m_nTime;
};

} // namespace engine2d
