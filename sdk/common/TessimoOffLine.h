// The ad library's offline report queue: reports that could not be sent and
// the running session's report wait in the store and go out one a second,
// oldest first, while the send timer runs. The session's own row is never
// sent during its run; at a later launch it is an ordinary stored report.
//
// A send that fails (or ends without an outcome) stops the timer; the row
// stays and goes out at the next sendOffLine (the next session or the network
// coming back), or at the next launch. The count is the store's: it follows
// what the store really holds. The send timer is a timer of the run loop: it
// goes on while the window lacks the focus.
#pragma once

#include "sdk/common/SSSqliteManager.h"
#include "sdk/common/TMCoreRequest.h"

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/platform/RunLoopTimer.h"

#include <cstdint>
#include <string>

class TessimoOffLine : public engine2d::CCObject, public TMCoreRequest, public TMCoreRequestDelegate {
public:
    static constexpr int kRequestType = 10;
    static constexpr double kSendInterval = 1.0;
    // Sends attempted between two session updates at most.
    static constexpr std::uint32_t kMaxSendsPerUpdate = 60;

    static TessimoOffLine& shareTessimoOffLine();
    // Stops the timer and forgets the shared queue (its exchange silenced);
    // the next use makes a new one from the store.
    static void purgeShared();

    // Stores a failed report; the row id, 0 when nothing was stored.
    std::int64_t saveOffLine(const std::string& url, const std::string& postData);
    // Stores the running session's row and remembers it.
    void saveSession(const std::string& url);
    // Rewrites the session row and allows another round of sends.
    void updateSession(const std::string& url);
    // Starts the send timer unless it runs.
    void sendOffLine();
    void closeTimer();
    std::uint32_t getOffLineCount();
    void deleteOffLine(std::int64_t id);

    bool isSending() const { return m_sendTimer.isValid(); }
    std::int64_t sessionId() const { return m_sessionId; }
    std::uint32_t offLineRecordCount() const { return m_recordCount; }

    // TMCoreRequestDelegate
    void didFinishWithData(const std::string& data, TMCoreRequest* request) override;
    void didFailWithError(const std::string& description, int requestType) override;

private:
    TessimoOffLine();
    ~TessimoOffLine() override;

    // One tick of the send timer.
    void realSendOffLine();

    SSSqliteManager& m_store;
    std::int64_t m_sessionId = 0;
    std::uint32_t m_recordCount = 0;
    std::uint32_t m_eventFreq = 0;
    engine2d::RunLoopTimer m_sendTimer;
    bool m_lastRequestSuccess = true;
};
