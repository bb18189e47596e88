// Usage events: a name, with or without text parameters, handed to the
// installed recorder. The default recorder appends a line per event to
// Caches/UsageEvents.log, which never grows past kMaxFileBytes: when the
// next line would pass it, the older half of the file is dropped. A line is
// cut at kMaxLineBytes.
//
// The player-state parameters that several events carry
// ("playerLevel", "playerCurMoney", "hightestPlayerMoney", "playerGemNum")
// are playerBandParameters of game/player/MoneyBands.h.
#pragma once

#include <cstddef>
#include <map>
#include <string>

using UsageParameters = std::map<std::string, std::string>;

class UsageEventRecorder {
public:
    virtual ~UsageEventRecorder() = default;
    virtual void record(const std::string& name, const UsageParameters& parameters) = 0;
};

namespace UsageEvents {
constexpr const char* kFileName = "UsageEvents.log";
constexpr std::size_t kMaxFileBytes = 256 * 1024;
constexpr std::size_t kMaxLineBytes = 4096;
// The session's key goes to the recorder but never into the file.
constexpr const char* kApiKeyParameter = "apiKey";

// Null puts the file recorder back. The caller keeps ownership.
void installRecorder(UsageEventRecorder* recorder);
// The file's path under Caches.
std::string filePath();
// One line for the event: the name, then "key=value" pairs in key order,
// separated by tabs; tabs and line breaks inside are written as blanks.
std::string lineFor(const std::string& name, const UsageParameters& parameters);

// The library's session and error log, recorded as events of their own:
// "sessionStart" with "apiKey" (left out of the file) and "appVersion", "logError" with "errorId",
// "message" and "exception".
void startSession(const std::string& apiKey, const std::string& appVersion);
void logError(const std::string& errorId, const std::string& message, const std::string& exception);
} // namespace UsageEvents

void flurryLogEvent(const char* name);
void flurryLogEventWithParameters(const char* name, const UsageParameters& parameters);
