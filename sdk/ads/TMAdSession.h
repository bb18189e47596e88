// The ad session: from the library's start, and from each return to the
// foreground, until the application goes to the background. Its report, an
// address with the session's start and latest time, is the offline queue's
// session row, rewritten every minute and at the end; the queue sends it once
// a newer session has started. Each minute also lifts the cap on event
// reports, and each start sets the queue sending and fetches the switching
// configuration.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <string>

class TMAdSession : public engine2d::CCObject {
public:
    static constexpr float kUpdateInterval = 60.0f;

    TMAdSession() = default;
    ~TMAdSession() override;

    void sendSession();
    void updateSession();
    void endSession();

    bool isRunning() const { return m_timerRunning; }
    const std::string& fr() const { return m_fr; }
    // The session report's address for the stored start and the current time.
    std::string sessionURL() const;

private:
    void updateTimerFired(float);

    bool m_timerRunning = false;
    std::string m_fr;
};
