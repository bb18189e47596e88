/*
 * Builds user-log records from named events and passes them to the log manager as kind 0. The only
 * state is the manager pointer and the session id, both set beforehand.
 */
#include "analytics/CUserAnalytic.h"

#include "analytics/CDictionaryDataGather.h"
#include "analytics/CLogManager.h"

bool CUserAnalytic::SetLogManager(CLogManager* logManager)
{
    m_logManager = logManager;
    return logManager != nullptr;
}

void CUserAnalytic::SetSessionId(const char* sessionId)
{
    if (sessionId && *sessionId) {
        m_sessionId = sessionId;
    }
}

// The parameters become one text, so the record holds them as a string value under the event's
// name, not as a nested object.
std::string CUserAnalytic::EventRecord(
    const std::string& sessionId, const char* name, const CDictionaryDataGather& parameters)
{
    // A document without members is still an object to the server.
    std::string parameterText = "{}\n";
    if (parameters.GetSize() > 0) {
        parameters.ToString(parameterText);
    }
    CDictionaryDataGather record;
    record.SetString("LT", "NE");
    record.SetString("SI", sessionId.c_str());
    record.SetString(name, parameterText.c_str());
    std::string text;
    record.ToString(text);
    return text;
}

void CUserAnalytic::LogEvent(const char* name, const CDictionaryDataGather& parameters)
{
    if (!m_logManager || !name || !*name) {
        return;
    }
    m_logManager->AddLog(EventRecord(m_sessionId, name, parameters).c_str(), 0);
}
