/*
 * Starts the counter at a given number: the base init first starts it from the player's coins,
 * then target and shown value are overwritten, clamped at 0.
 */
#include "game/ui/NumberScrollLabelFight.h"

#include <algorithm>

using namespace engine2d;

NumberScrollLabelFight* NumberScrollLabelFight::create(int number)
{
    auto* counter = new NumberScrollLabelFight();
    if (!counter->initWithNumber(number)) {
        counter->release();
        return nullptr;
    }
    counter->autorelease();
    return counter;
}

bool NumberScrollLabelFight::initWithNumber(int number)
{
    if (!init()) {
        return false;
    }
    m_target = std::max(number, 0);
    m_current = std::max(number, 0);
    // Must follow the assignments, since the rebuild draws the labels from the shown value.
    setDigitSize(CCSize(5, 10));
    return true;
}
