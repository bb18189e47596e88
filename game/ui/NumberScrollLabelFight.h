// A two-player score bar's coin counter: it starts at the number it is
// given, not at the main player's coins.
#pragma once

#include "game/ui/NumberScrollLabel.h"

class NumberScrollLabelFight : public NumberScrollLabel {
public:
    // Autoreleased after initWithNumber, or null.
    static NumberScrollLabelFight* create(int number);

    // The counter's cells with digit size 5 x 10, target and shown value n.
    virtual bool initWithNumber(int number);
};
