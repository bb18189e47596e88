// The account client's engine: talks to the account server (its base address
// is the setting "AccountServer", a "/v0/" path, http or https) for
// registration, log-in, log-out, the heartbeat, the switch configuration, the
// server time, cloud save slots and purchase records. It collects the device
// and application parameters once, signs every request with the key pair,
// keeps the log-in state, runs the heartbeat on a timer of the run loop
// (which goes on while the window lacks the focus) and hands every outcome
// to one delegate.
//
// Until the switch configuration's reply turns the account functions on, only
// the server time and the switch configuration itself go out; a request that
// its gate stops is dropped without an outcome. Every request sent gets a
// number, in sending order, that its outcome carries back: with several
// log-ins in flight each reply answers its own. A log-in's session becomes
// the current one unless a log-in asked for later has already opened one; a
// log-in made aside hands its session to the caller only. Form and query
// values are percent-encoded, so Base64 survives a standard form reader. A
// reply that is no JSON object, carries another status or values of the
// wrong kinds reaches the delegate as a "fail" without data, with one report
// line; a heartbeat's outcome never reaches it. The password goes out only
// as its MD5 and is never logged. Main thread only.
#pragma once

#include "sdk/account/TMSession.h"
#include "sdk/account/TMUCReslut.h"

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/platform/RunLoopTimer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TessimoUcDelegate;

class TMManager : public engine2d::CCObject {
public:
    enum RequestType {
        kServerTime = 0,
        kRegister = 1,
        kLogin = 2,
        kLogout = 3,
        kHeartbeat = 4,
        kSwitchConfig = 5,
        kGetList = 6,
        kGetData = 7,
        kSaveData = 8,
        kDeleteData = 9,
        kGetLastestData = 10,
        kArchiveData = 11,
        kPaidRecord = 12,
    };
    static constexpr int kRequestTypeCount = 13;

    using Parameters = std::map<std::string, std::string>;

    static constexpr const char* kSdkVersion = "0.1C2012092201KWRT";
    // The server's error number that stops the heartbeat.
    static constexpr int kErrorStopHeartbeat = 10011;
    // A server time is taken only up to the start of 2100; a later one (or a
    // negative one) is a bad reply and leaves the offset as it was.
    static constexpr std::int64_t kMaxServerTime = 4102444800;
    // A longer heartbeat interval is taken as a day.
    static constexpr int kMaxHeartbeatMinutes = 24 * 60;

    // Makes an engine with the key pair, sends the switch configuration and
    // then the server time, and makes it the shared one. The engine lives
    // until the process ends (or purgeShared).
    static TMManager* initWithAppKey(const std::string& appKey, const std::string& secretKey);
    // The engine made last, or null.
    static TMManager* sharedTMManager();
    // Lets go of every engine made, silencing their requests in flight.
    static void purgeShared();

    // The gate: sends the request when its type's condition holds (0 to 12),
    // else drops it silently. Each returns the number of the request sent,
    // or 0 when none was.
    int requestWithDictionary(const Parameters& parameters, int type);
    // A session's request (log-out, storage, purchase record) through the
    // gate, with the given session in place of the current one.
    int requestWithSession(const Parameters& parameters, int type, const TMSession& session);
    // A log-in through the gate whose session stays out of the engine's: its
    // success hands the session to the caller, who sends with it or adopts
    // it. A recovery reads another account so without leaving the device's.
    int loginAside(const Parameters& parameters);
    // Makes a log-in's session the current one (and restarts the heartbeat
    // with it), unless a log-in asked for later has opened the current one.
    void adoptSession(const TMSession& session);
    // Builds and sends one request without the gate; a storage, log-out or
    // record request without a login token or "url_to" is still dropped.
    int requestDict(const Parameters& parameters, int type);

    // The type's URL under the account server's base address.
    std::string getURL(int type) const;
    // The parameters a request of the type starts from.
    Parameters getDict(int type) const;

    // Sends one heartbeat with the last log-in's values.
    void startHeart();
    // Stops and drops the heartbeat timer (only once the configuration has
    // turned the heartbeat on).
    void stopHeartbeat();

    // "<key>.<16 hex digits>.<t>" in Base64, for t = the local time in whole
    // seconds plus the offset.
    static std::string getToken(const std::string& appKey, const std::string& secretKey, std::int32_t dValue);
    // The same for a given time.
    static std::string tokenAt(std::int64_t unixSeconds, const std::string& appKey, const std::string& secretKey);
    // The sign of a parameter set: MD5 of (MD5 of the values joined in key
    // order, followed by the secret key), 32 lower-case hex digits.
    static std::string signOf(const Parameters& parameters, const std::string& secretKey);
    // Key order of the sign: a leading whole number first, then the rest
    // case-insensitively.
    static bool keyOrder(const std::string& a, const std::string& b);
    // ckEncode of the Base64 of the set with its "sign" as a JSON object.
    static std::string encodeJsonData(Parameters parameters, const std::string& secretKey);
    // Swaps neighbouring characters while more than four remain from the
    // pair's first one; its own inverse.
    static std::string ckEncode(std::string text);
    // Every byte but the unreserved characters as %XX, in UTF-8.
    static std::string encodeURL(const std::string& text);

    bool testMode() const { return m_testMode; }
    // Also writes "test" into the basic parameters.
    void setTestMode(bool test);
    const std::string& appKey() const { return m_appKey; }
    const std::string& secretKey() const { return m_secretKey; }
    TessimoUcDelegate* delegate() const { return m_delegate; }
    void setDelegate(TessimoUcDelegate* delegate) { m_delegate = delegate; }

    bool shouldSDK() const { return m_shouldSDK; }
    bool shouldHeart() const { return m_shouldHeart; }
    bool shouldStorage() const { return m_shouldStorage; }
    int heartNumber() const { return m_heartNumber; }
    std::int32_t dValue() const { return m_dValue; }
    // The number of the last request sent; 0 before the first.
    int lastRequestId() const { return m_lastRequestId; }
    // The current session's values.
    const std::string& loginToken() const { return m_session.loginToken; }
    const std::string& urlTo() const { return m_session.urlTo; }
    const std::string& userId() const { return m_session.userId; }
    const std::string& userName() const { return m_session.userName; }
    const std::string& loginTime() const { return m_session.loginTime; }
    const Parameters& basicDict() const { return m_basicDict; }
    bool hasHeartTimer() const { return m_heartTimer.isValid(); }

    ~TMManager() override;

private:
    TMManager(const std::string& appKey, const std::string& secretKey);

    class Exchange;

    void collectBasicParameters();
    Parameters startingSet(int type, const TMSession& session) const;
    bool passesGate(int type) const;
    // Builds and sends one request with the session's token and node.
    int send(const Parameters& parameters, int type, const TMSession& session, bool aside);
    // The outcomes of the exchange that sent request number id.
    void finished(const std::string& body, int type, int id, bool aside);
    void failed(int type, int id);
    // Applies an "ok" reply's data; false when its kinds are wrong. A
    // log-in's session is opened into session.
    bool applyOk(int type, Json::Value& data, TMSession& session);
    // A reply the engine cannot read: one report line, and a "fail" without
    // data for the delegate.
    void badReply(int type, int id, const char* why);
    void tell(bool success, const TMUCReslut& result);

    Parameters m_basicDict;
    std::vector<std::string> m_urlDict;
    bool m_testMode = false;
    std::int32_t m_dValue = 0;
    TMSession m_session;
    int m_lastRequestId = 0;
    engine2d::RunLoopTimer m_heartTimer;
    TessimoUcDelegate* m_delegate = nullptr;
    bool m_shouldSDK = false;
    bool m_shouldHeart = false;
    bool m_shouldStorage = false;
    int m_heartNumber = 0;
    std::string m_appKey;
    std::string m_secretKey;
    // The exchanges in flight hold it weakly: once the engine is gone their
    // outcomes go nowhere.
    std::shared_ptr<TMManager*> m_alive;
};
