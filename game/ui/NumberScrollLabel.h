// The rolling digit counter the screens create.
#pragma once

#include "game/ui/NumberScrollLabelBase.h"

class NumberScrollLabel : public NumberScrollLabelBase {
public:
    // Autoreleased after init, or null.
    static NumberScrollLabel* create();
};
