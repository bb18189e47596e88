// The framework's shared options: the control type the current scene binds.
#pragma once

#include "engine2d/cocoa/CCObject.h"

class QNOption : public engine2d::CCObject {
public:
    // Made on first use, all fields zero.
    static QNOption* sharedOption();
    // The next sharedOption makes a new one.
    static void purgeSharedOption();

    int getControlType() const { return m_controlType; }
    // Stores the type and makes the shared control of that type.
    void setControlType(int type);

private:
    int m_controlType = 0;
};
