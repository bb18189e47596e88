/*
 * Builds a clock sprite from up to three digit labels placed side by side, with a separator image
 * between neighbours. The mode sets the first part built: mode 0 builds hours, minutes and
 * seconds; mode 1 builds minutes and seconds; mode 2 builds seconds only. setTime splits a count
 * of seconds across the parts that exist, getText joins their strings with colons, and setOpacity
 * passes the opacity down to the children.
 */
#include "game/ui/HelpClockSprite.h"

#include <cstdio>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"

using namespace engine2d;

namespace {

std::string clockDigits(int value)
{
    char text[16];
    // Values below 10 get a leading zero, so 7 reads "07". Larger values are written in full, so
    // 125 reads "125".
    std::snprintf(text, sizeof text, value >= 10 ? "%d" : "0%d", value);
    return text;
}

} // namespace

HelpClockSprite* HelpClockSprite::create(
    const std::string& charMap, int digitWidth, int digitHeight, const std::string& separator, int mode)
{
    auto* clock = new HelpClockSprite();
    if (!clock->initWithDigits(charMap, digitWidth, digitHeight, separator, mode)) {
        delete clock;
        return nullptr;
    }
    clock->autorelease();
    return clock;
}

bool HelpClockSprite::initWithDigits(
    const std::string& charMap, int digitWidth, int digitHeight, const std::string& separator, int mode)
{
    if (!CCSprite::init()) {
        return false;
    }
    // A mode outside 0..2 falls back to minutes and seconds; for example, mode 5 builds two parts.
    m_mode = mode < kHoursMinutesSeconds || mode > kSecondsOnly ? kMinutesSeconds : mode;
    CCLabelAtlas** parts[] = { &m_hours, &m_minutes, &m_seconds };
    float x = 0;
    float height = 0;
    // Each part is placed at the running x. x then grows by the label's width and, between parts,
    // by the separator's width, so the content width ends as the sum of all the pieces.
    for (int part = m_mode; part < 3; ++part) {
        CCLabelAtlas* label = CCLabelAtlas::labelWithString("00", charMap.c_str(),
            static_cast<unsigned int>(digitWidth), static_cast<unsigned int>(digitHeight), '0');
        if (!label) {
            return false;
        }
        label->setAnchorPoint(CCPoint(0, 0.5f));
        label->setPosition(CCPoint(x, 0));
        addChild(label, kLabelZ);
        *parts[part] = label;
        x += label->getContentSize().width;
        height = label->getContentSize().height;
        // The seconds are the last part, so no separator follows them.
        if (part == 2) {
            break;
        }
        // If the separator image cannot be loaded, it is skipped and the parts sit side by side
        // with no gap.
        if (CCSprite* mark = CCSprite::spriteWithFile(separator.c_str())) {
            mark->setAnchorPoint(CCPoint(0, 0.5f));
            mark->setPosition(CCPoint(x, 0));
            addChild(mark);
            x += mark->getContentSize().width;
        }
    }
    setContentSize(CCSize(x, height));
    return true;
}

void HelpClockSprite::setTime(int seconds)
{
    // Negative times show as zero. For example, 3725 gives 1 hour, (3725 - 3600) / 60 = 2 minutes
    // and 5 seconds. With no hours label, the hour is not added to the minutes, so a
    // minutes-and-seconds clock reads 02:05.
    const int t = seconds < 0 ? 0 : seconds;
    const int hours = t / 3600;
    const int minutes = (t - 3600 * hours) / 60;
    const int rest = t - 3600 * hours - 60 * minutes;
    if (m_hours) {
        m_hours->setString(clockDigits(hours).c_str());
    }
    if (m_minutes) {
        m_minutes->setString(clockDigits(minutes).c_str());
    }
    if (m_seconds) {
        m_seconds->setString(clockDigits(rest).c_str());
    }
}

void HelpClockSprite::setOpacity(GLubyte opacity)
{
    CCSprite::setOpacity(opacity);
    CCArray* children = getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        // Children that do not implement the RGBA protocol are passed over.
        if (auto* part = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) {
            part->setOpacity(opacity);
        }
    }
}

std::string HelpClockSprite::getText() const
{
    std::string text;
    // Parts are read from hours to seconds, skipping absent ones. A colon goes before every part
    // except the first, so a three-part clock reads like 01:02:05.
    for (CCLabelAtlas* label : { m_hours, m_minutes, m_seconds }) {
        if (label) {
            text += (text.empty() ? "" : ":") + std::string(label->getString());
        }
    }
    return text;
}
