// The analytics library's front: builds the core at set-up, keeps its
// network type current, follows the application's sessions and reports each
// finished one as a session record, and catches a crash into a file that is
// reported at the next start.
//
// A session goes on across a pause shorter than the session gap (60 s); a
// longer one ends it ("SE") when the application comes back. A small file,
// "tempsession.tmp" in the crash folder, holds the running session, so a
// session cut short by a crash ("SC") or a kill ("SE") still reaches the
// server at the next set-up. Main thread only, apart from the crash handler.
#pragma once

#include "analytics/CDictionaryDataGather.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <string>

class CCorvaneSDK;

class TMCorvane {
public:
    static constexpr double kDefaultSessionGap = 60.0;
    static constexpr const char* kTempSessionFile = "tempsession.tmp";
    // The session file holds three numbers and the device token; one larger
    // than this is no file of ours, and is refused before it is read.
    static constexpr std::size_t kMaxSessionFileBytes = 16u << 10;
    static constexpr const char* kCrashFolder = "crashcatchlog";

    // The one front, made on first use.
    static TMCorvane* sharedSDK();
    // Ends the core's threads and forgets the front (exit, tests); the next
    // sharedSDK makes a new one.
    static void purgeSharedSDK();

    // Builds the core, installs the crash handler, reports the crash files
    // and the cut-short session of the last run, and starts a session when
    // none has started. True when the core is ready; without one, sessions
    // are still followed but nothing is recorded.
    bool setupCorvaneSDK(
        const char* appId, const char* appVersion, const char* deviceToken, const char* logPath);
    // 0 or less gives 60.
    void setSessionGap(double seconds);
    double sessionGap() const { return m_sessionGap; }
    // False for an empty token or without a core.
    bool setDeviceToken(const std::string& token);
    void releaseSDK();
    // Passes the network's state to the core ("WIFI", "3G" or "NONE").
    void netStatusChanged();

    // The application's life cycle.
    void applicationStart();
    void sessionStart();
    void sessionPause();
    void sessionFinished(const char* reason);
    void sessionTerminate();

    // The core, or null before set-up and after a failed one.
    CCorvaneSDK* corvaneSDK() const { return m_corvaneSDK.get(); }
    // The crash folder, ending in "/"; empty before set-up.
    const std::string& crashLogPath() const { return m_crashLogPath; }

    // The crash handler: writes the crash file, then lets the handler
    // installed before it (or the default one) end the process.
    static void setDefaultHandler();
    static std::terminate_handler getHandler();

private:
    TMCorvane() = default;

    void saveTempSessionInfo();
    void checkTempSessionLog();
    void updateTempSessionTokenID();
    void gatherCrashLogInfo();
    // The temporary file's document; false when there is none to restore.
    bool readTempSession(CDictionaryDataGather& document);
    void addSessionRecord(const CDictionaryDataGather& session);
    std::string tempSessionPath() const;

    std::unique_ptr<CCorvaneSDK> m_corvaneSDK;
    std::string m_crashLogPath;
    long m_applicationStartTime = 0;
    // Seconds since 1970; 0 for none.
    long m_sessionStartTime = 0;
    long m_sessionEndTime = 0;
    bool m_isSessionPause = false;
    double m_sessionGap = kDefaultSessionGap;
    long m_lastCrashTime = 0;
};
