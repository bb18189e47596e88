// A gate that holds requests back for a while: closing it starts a fixed
// time on the engine's scheduler, after which it opens by itself. Closing it
// again while that time runs changes nothing. The ad library keeps one for
// the fixed ads and one for the event reports.
#pragma once

#include "engine2d/cocoa/CCObject.h"

class TMRequestGate : public engine2d::CCObject {
public:
    static constexpr float kClosedSeconds = 5.0f;

    TMRequestGate() = default;
    ~TMRequestGate() override;

    bool isOpen() const { return !m_closed; }
    // Closes the gate for kClosedSeconds unless it is closed already.
    void close();
    // Opens the gate and forgets its time.
    void setShouldRequest();
    // Seconds until the gate opens by itself; 0 while it is open.
    float secondsLeft() const { return m_closed ? m_secondsLeft : 0.0f; }

    // Counts the closed time down.
    void update(float dt) override;

private:
    bool m_closed = false;
    float m_secondsLeft = 0;
};
