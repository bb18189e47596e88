/*
 * Builds the jackpot layer: a NumberScrollLabel cut from a digit image, set to five places, shows
 * the given value at the jackpot's slot. The counter is held twice, as a child and through
 * setCounter's retain, which the destructor gives back.
 */
#include "game/ui/JackPot.h"

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "game/ui/NumberScrollLabel.h"

using namespace engine2d;

JackPot::~JackPot() { setCounter(nullptr); }

// Retaining the new counter before releasing the old keeps a counter alive when it is passed in
// again.
void JackPot::setCounter(NumberScrollLabel* counter)
{
    if (counter) {
        counter->retain();
    }
    if (m_counter) {
        m_counter->release();
    }
    m_counter = counter;
}

bool JackPot::init(int value)
{
    if (!CCLayer::init()) {
        return false;
    }
    m_value = value;
    // The counter starts at a count of one from new. setCounter and addChild each add their own
    // hold, so the release at the end gives up only this function's hold.
    auto* counter = new NumberScrollLabel();
    const bool pad = isPad();
    // Each digit's cell size and the two spacing values differ for tablet and phone.
    if (!counter->initWithImage(
            "ui_shop_num_02.png", pad ? CCSize(20, 26) : CCSize(9.7f, 12.5f), pad ? 16 : 9, pad ? 20 : 12)) {
        counter->release();
        return true;
    }
    counter->resetNumber();
    counter->setDigitCount(5);
    counter->setAnchorPoint(CCPoint(0, 0));
    counter->setNumber(value);
    // Centred on the jackpot's slot in the shop's layout (the tablet's at
    // twice the phone's offsets from the centre).
    counter->setPosition(pad ? CCPoint(508, 539) : CCPoint(239, 237));
    setCounter(counter);
    addChild(counter);
    counter->release();
    return true;
}
