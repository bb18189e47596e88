// The report of the push token to the game server ("stat/tocken.php"), at
// most once a calendar day: a day counts once a report has been sent,
// whether or not it arrived. Every value of the query is percent-encoded
// and the report is signed over the install id, the token and the time
// stamp. Its reply is not read.
#pragma once

#include <ctime>
#include <string>

namespace DeviceTokenReport {

// "<0a1b2c3d 4e5f6a7b>" -> "0a1b2c3d4e5f6a7b": the brackets and blanks of the
// platform's description of the token dropped.
std::string cleanToken(const std::string& description);

// True unless a report was sent on the local calendar day of `now`.
bool isDue(std::time_t now);

// The report's address for the cleaned token at `now`.
std::string reportUrl(const std::string& token, std::time_t now);

// Keeps the cleaned token, hands it to the statistics and, when a report is
// due, sends it and notes the day.
void send(const std::string& tokenDescription, std::time_t now);

// The user-defaults keys.
constexpr const char* kDateKey = "UpdateDeviceTokenDate";
constexpr const char* kTokenKey = "kDeviceToken";

} // namespace DeviceTokenReport
