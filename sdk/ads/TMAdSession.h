// The ad session: from the library's start, and from each return to the
// foreground, until the application goes to the background. Its report, an
// address with the session's start and latest time, is the offline queue's
// session row, rewritten every minute and at the end; the queue sends it once
// a newer session has started. Each minute also lifts the cap on event
// reports, and each start sets the queue sending and fetches the switching
// configuration. The minute is a timer of the run loop: it goes on while the
// window lacks the focus.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/platform/RunLoopTimer.h"

#include <string>

class TMAdSession : public engine2d::CCObject {
public:
    static constexpr double kUpdateInterval = 60.0;

    TMAdSession() = default;
    ~TMAdSession() override;

    void sendSession();
    void updateSession();
    void endSession();

    bool isRunning() const { return m_updateTimer.isValid(); }
    const std::string& fr() const { return m_fr; }
    // The session report's address for the stored start and the current time.
    std::string sessionURL() const;

private:
    engine2d::RunLoopTimer m_updateTimer;
    std::string m_fr;
};
