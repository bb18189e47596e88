// The shared input control through which touches reach the current framework
// scene. There is one kind, the swipe (type 1); one control of it is shared
// by every scene.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCNode;
}

class QNControlDelegate;

class QNControl : public engine2d::CCObject {
public:
    static constexpr int kSwipe = 1;

    QNControl() = default;
    ~QNControl() override;

    // Makes the shared control of a type, keeping one of that type already
    // there; any type but the swipe is reported and leaves no shared control.
    static bool setSharedControl(int type);
    // Releases the shared swipe; the next QNSwipe::sharedSwipe makes a new one.
    static void purgeSharedSwipe();
    // Detaches and disables the shared control when it calls this delegate.
    static void forgetDelegate(QNControlDelegate* delegate);

    virtual engine2d::CCNode* getControlNode() { return m_node; }
    virtual bool isEnabled() { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    virtual int getType() { return m_type; }
    virtual QNControlDelegate* getDelegate() { return m_delegate; }
    // Not retained.
    virtual void setDelegate(QNControlDelegate* delegate) { m_delegate = delegate; }

protected:
    friend class QNSwipe;
    // The shared control, or null.
    static QNControl*& shared();
    // Lets go of the shared control; it is detached and disabled first, so
    // that the touch dispatcher stops calling a delegate it no longer knows.
    static void releaseShared();

    engine2d::CCNode* m_node = nullptr; // retained; the swipe has none
    bool m_enabled = false;
    int m_type = kSwipe;
    QNControlDelegate* m_delegate = nullptr;
};
