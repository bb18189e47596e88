// An engine object that counts how many of its kind are alive, so tests can
// see exactly when containers and pools destroy what they hold.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace velorin_test {

class LiveObject : public engine2d::CCObject {
public:
    LiveObject() { ++s_alive; }
    ~LiveObject() override { --s_alive; }

    static int alive() { return s_alive; }

private:
    static inline int s_alive = 0;
};

} // namespace velorin_test
