// The event writer: turns a named event with its parameters into one
// user-log record, {"LT": "NE", "SI": session id, name: parameters as text},
// and hands it to the log manager. Main thread only.
#pragma once

#include <string>

class CDictionaryDataGather;
class CLogManager;

class CUserAnalytic {
public:
    // False for a null manager.
    bool SetLogManager(CLogManager* logManager);
    // A null or empty text keeps the id there is.
    void SetSessionId(const char* sessionId);
    const std::string& SessionId() const { return m_sessionId; }
    // A record the log manager refuses (user log switched off) is dropped.
    void LogEvent(const char* name, const CDictionaryDataGather& parameters);

    // The record text LogEvent hands on.
    static std::string EventRecord(
        const std::string& sessionId, const char* name, const CDictionaryDataGather& parameters);

private:
    std::string m_sessionId;
    CLogManager* m_logManager = nullptr;
};
