// The game's statistics recorder: one daily-status record per day and one
// session record per play session in Documents/"CorvaneUserLog.sqlite",
// sent as numbered events through the analytics library's event writer,
// and the library's set-up with the game's identity. A session is reported
// when the next one starts; a day's records once the day is over. Main
// thread only.
//
// The recorder sits below the game, so the game's facts reach it through
// what the application shell installs (setAnalyticsGameFacts) and the plain
// functions at the end.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/platform/RecordStore.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

// The player as the daily record keeps it.
struct AnalyticsPlayerFacts {
    int level = 0;
    int titleIndex = 0;
    int experience = 0;
    int coins = 0;
};

class CorvaneDataManager : public engine2d::CCObject {
public:
    static constexpr const char* kStoreFile = "CorvaneUserLog.sqlite";
    // A return after more than this many seconds away starts a new session.
    static constexpr double kSessionRestartSeconds = 60.0;
    static constexpr double kTimerInterval = 1.0;
    // The title code is the title index plus this.
    static constexpr int kTitleCodeBase = 750;
    // Stands for a record's time when it has none (2001-01-01).
    static constexpr long kNoTime = 978307200;

    // The one recorder, made on first use: opens the store, makes sure today
    // has a record and starts its 1.0 s timer on the director's scheduler.
    static CorvaneDataManager* sharedManager();
    // Saves, stops the timer and forgets the recorder (tests, exit).
    static void purgeSharedManager();

    // The library's set-up with the game's identity, a new session, the
    // first-run notice.
    void initCorvane();
    // On the first run of this install (the user default "kAppFirstRun" not
    // yet set) sets it and asks the library for the first notice.
    void notifyCorvaneServerFirstRun();
    // Reports the unsent session records, starts a new one and gives the
    // event writer its session id (the start time).
    void startCorvaneSession();
    void restartCorvaneSessionIfNeeded();
    void applicationDidEnterBackground();
    // Daily reports of the days before today not yet sent.
    void sendData();
    // Writes the session's end so far and commits the store.
    void saveAllData();
    void addCoinsEarned(int coins);
    // "102" = now, then the parameters (a "102" among them replaces it).
    void logEventOnMainThread(const std::string& name, const std::map<std::string, std::string>& parameters);
    // The timer: while the game is in front, the running session ends now.
    void update(float dt) override;

    // The open store, or null when none could be opened (tests).
    RecordStore* store() { return openStore() ? &m_store : nullptr; }
    // The game's identity and facts, from the shell.
    static void setGameFacts(const std::string& appVersion, std::function<AnalyticsPlayerFacts()> player);

private:
    CorvaneDataManager();
    ~CorvaneDataManager() override;

    bool openStore();
    // The open store inside a transaction that the next save commits; null
    // when the store cannot be opened or written now.
    RecordStore* context();
    void saveDailyData();
    void sendDataByDailyStatus(RecordStore::Statement& row);
    void startSession();
    void sendSessionData();
    void addSessionData();
    // The session's end as far as known goes into its record.
    void saveSessionEnd();
    void logEvent(const char* name, const std::map<std::string, std::string>& members);

    RecordStore m_store;
    bool m_toldNoStore = false;
    std::time_t m_currentDay = 0;
    int64_t m_currentDailyStatus = 0;
    int64_t m_currentSessionInfo = 0;
    double m_closeAppTime = 0;
    bool m_inBackground = false;
    std::time_t m_sessionStartTime = 0;
    std::time_t m_sessionEndTime = 0;
};

// For the application shell, on the main thread:
//   before launch          setAnalyticsGameFacts(version, player facts)
//   launch                 initAnalytics(); when the game opens
//                          sendAnalyticsData() and the "6" event below
//   entering background    analyticsDidEnterBackground(), saveAnalyticsData()
//   back in the foreground sendAnalyticsData(), restartAnalyticsSessionIfNeeded(),
//                          logAnalyticsEvent("6", coins text, "OpenGameMoney", nullptr)
//   terminating            analyticsWillTerminate()
//   coins earned           addAnalyticsCoinsEarned(n) (AnalyticsPort)
//   push token             analyticsSetDeviceToken(token)
void setAnalyticsGameFacts(const std::string& appVersion, std::function<AnalyticsPlayerFacts()> player);
void initAnalytics();
void sendAnalyticsData();
void restartAnalyticsSessionIfNeeded();
void analyticsDidEnterBackground();
void analyticsWillTerminate();
void analyticsSetDeviceToken(const std::string& token);
void addAnalyticsCoinsEarned(int coins);
void saveAnalyticsData();
void logAnalyticsEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
// Texts in pairs of value and key after the name, ended by a null pointer;
// an unpaired last text is ignored.
void logAnalyticsEvent(const char* name, ...);
