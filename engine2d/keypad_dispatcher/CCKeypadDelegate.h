// Receivers of the back and menu keys, and their registration record. A
// registered receiver must also be a CCObject: its handler keeps it alive
// through that side.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;

    virtual void keyBackClicked() { }
    virtual void keyMenuClicked() { }
};

class CCKeypadHandler : public CCObject {
public:
    ~CCKeypadHandler() override;

    // Autoreleased; null when the receiver is unusable.
    static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* delegate);

    // Fails for a null receiver or one that is not a CCObject.
    virtual bool initWithDelegate(CCKeypadDelegate* delegate);

    CCKeypadDelegate* getDelegate() const { return m_delegate; }

private:
    CCKeypadDelegate* m_delegate = nullptr;
    CCObject* m_delegateObject = nullptr;
};

} // namespace engine2d
