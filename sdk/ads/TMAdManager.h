// The ad library's life-cycle manager: starts the ad session when the library
// starts, opens the request gate, and follows the application into the
// background and back. The shell's ad bridge passes the application's
// background and foreground events on to it.
#pragma once

class TMAdSession;

class TMAdManager {
public:
    // Made on first use: the session starts and the gate opens.
    static TMAdManager& shareTMAdManager();
    // Ends the session's timer and forgets the manager; the gate closes.
    static void purgeShared();
    // The request gate: open once the session has started.
    static bool shouldRequestSDK();

    void enterForeground();
    void enterBackground();

    TMAdSession* session() const { return m_session; }

    TMAdManager(const TMAdManager&) = delete;
    TMAdManager& operator=(const TMAdManager&) = delete;

private:
    TMAdManager();
    ~TMAdManager();

    TMAdSession* m_session = nullptr;
};
