// The object a screen element calls back. It is held only while the element
// is in the running scene (from its onEnter to its onExit): a callback can
// never reach an object that is gone, and the element keeps no reference to
// its owner once it has left the screen, so the two never keep each other.
#pragma once

namespace engine2d {
class CCObject;
}

class CallbackTarget {
public:
    CallbackTarget() = default;
    ~CallbackTarget();
    CallbackTarget(const CallbackTarget&) = delete;
    CallbackTarget& operator=(const CallbackTarget&) = delete;

    // The element's running state says whether to hold the object at once.
    void set(engine2d::CCObject* target, bool running);
    void enter();
    void exit();
    // The target while the element is on the screen, otherwise null.
    engine2d::CCObject* held() const { return m_held ? m_target : nullptr; }

private:
    engine2d::CCObject* m_target = nullptr;
    bool m_held = false;
};
