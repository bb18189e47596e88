// The game's statistics recorder: one daily-status record per day and one
// session record per play session in Documents/"CorvaneUserLog.sqlite",
// sent as numbered events through the analytics library, and the
// library's set-up with the game's identity. Main thread only.
//
// The application shell reaches it through the plain functions at the end.
#pragma once

#include "engine2d/platform/RecordStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CorvaneDataManager {
public:
    // The one recorder, made on first use (opens the store, makes sure today
    // has a record).
    static CorvaneDataManager* sharedManager();
    // Saves and forgets the recorder (tests; the next use makes a new one).
    static void purgeSharedManager();

    // The library's set-up, a new session, the first-run notice.
    void initCorvane();
    // The first run of this install (the user default "kAppFirstRun" not
    // yet set): sets it and asks the library for the first notice.
    void notifyCorvaneServerFirstRun();
    // Sends the unsent session records, starts a new one and gives the event
    // writer its session id.
    void startCorvaneSession();
    // A new session when the game was away for more than 60 seconds.
    void restartCorvaneSessionIfNeeded();
    void applicationDidEnterBackground();
    // Daily reports of earlier days not yet sent.
    void sendData();
    void saveAllData();
    void addCoinsEarned(int coins);
    // "102" = now, then the parameters (a "102" among them replaces it).
    void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    // The 1.0 s tick: the running session's end moves to now.
    void update();

    // For tests: the open store (null when none could be opened).
    RecordStore* store() { return m_store.isOpen() ? &m_store : nullptr; }

private:
    CorvaneDataManager();

    bool openStore();
    void saveDailyData();
    void sendDataByDailyStatus(int64_t id);
    void startSession();
    void sendSessionData();
    void addSessionData();
    void commit();

    RecordStore m_store;
    double m_currentDay = 0;
    int64_t m_currentDailyStatus = 0;
    int64_t m_currentSessionInfo = 0;
    double m_closeAppTime = 0;
    double m_sessionStartTime = 0;
    double m_sessionEndTime = 0;
};

// For the application shell, on the main thread:
//   launch                 initAnalytics(), then sendAnalyticsData() and
//                          logAnalyticsEvent("6", {{"OpenGameMoney", coins}})
//   entering background    analyticsDidEnterBackground(), saveAnalyticsData()
//   back in the foreground sendAnalyticsData(), restartAnalyticsSessionIfNeeded(),
//                          logAnalyticsEvent("6", {{"OpenGameMoney", coins}})
//   terminating            analyticsWillTerminate()
//   coins earned           addAnalyticsCoinsEarned(n)
void initAnalytics();
void sendAnalyticsData();
void restartAnalyticsSessionIfNeeded();
void analyticsDidEnterBackground();
void analyticsWillEnterForeground();
void analyticsWillTerminate();
void addAnalyticsCoinsEarned(int coins);
void saveAnalyticsData();
void logAnalyticsEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
// The variadic form: value, key, value, key, ..., ended by a null pointer;
// an unpaired last text is ignored.
void logAnalyticsEvent(const char* name, ...);
