/*
 * Builds a counter with the base init; if init fails the new object is released and null is
 * returned.
 */
#include "game/ui/NumberScrollLabel.h"

NumberScrollLabel* NumberScrollLabel::create()
{
    auto* counter = new NumberScrollLabel();
    if (!counter->init()) {
        counter->release();
        return nullptr;
    }
    counter->autorelease();
    return counter;
}
