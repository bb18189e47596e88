// The special fish's countdown clock: two digits each for the hours, the
// minutes and the seconds (or the last two, or the seconds alone), with a
// separator between them, laid out left to right from the clock's origin.
#pragma once

#include <string>

#include "engine2d/sprite_nodes/CCSprite.h"

namespace engine2d {
class CCLabelAtlas;
}

class HelpClockSprite : public engine2d::CCSprite {
public:
    enum Mode { kHoursMinutesSeconds = 0, kMinutesSeconds = 1, kSecondsOnly = 2 };
    static constexpr int kLabelZ = 35;

    // Null when the digits' image cannot be loaded.
    static HelpClockSprite* create(const std::string& charMap, int digitWidth, int digitHeight,
        const std::string& separator, int mode);
    bool initWithDigits(const std::string& charMap, int digitWidth, int digitHeight, const std::string& separator,
        int mode);
    // Shows t seconds in the parts the mode has, two digits each.
    void setTime(int seconds);
    // The opacity goes to every part.
    void setOpacity(GLubyte opacity) override;

    int getMode() const { return m_mode; }
    // What the clock reads, "mm:ss" in the minutes-and-seconds mode.
    std::string getText() const;

private:
    int m_mode = kMinutesSeconds;
    engine2d::CCLabelAtlas* m_hours = nullptr; // a child, or none
    engine2d::CCLabelAtlas* m_minutes = nullptr; // a child, or none
    engine2d::CCLabelAtlas* m_seconds = nullptr; // a child
};
