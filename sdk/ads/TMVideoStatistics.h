// The figures a video ad reports: the play statistics that go to the ad
// server's video-statistics address ("/vps/?" with the common query, the
// random part and the test mode) as a POST, and the tracking addresses
// requested as GETs with at most 5 redirects and a 10 s time-out. Replies are
// not read; a request that fails waits in the offline queue.
#pragma once

#include <cstdint>
#include <string>

namespace TMVideoStatistics {

constexpr int kTrackingRedirects = 5;
constexpr double kTrackingTimeoutSeconds = 10.0;

// {"sbd":"<sbd>","tp":"<tp>","vpos":"<vpos>","replay":"<replay>"}: one line,
// every value a JSON string (the id escaped as JSON needs).
std::string body(const std::string& sbd, std::uint32_t tp, std::uint32_t vpos, std::uint32_t replay);

// The play-tracking address with every "spantime" replaced by tp and every
// "playtimes" by the plays, in decimal.
std::string playTrackingAddress(const std::string& pturl, std::uint32_t tp, std::uint32_t replay);

// Played time and position at closing, in whole milliseconds: the position
// plus every earlier play's full length, and the position alone.
std::uint32_t totalPlayed(double position, double duration, std::uint32_t plays);
std::uint32_t milliseconds(double seconds);

void sendStatistics(const std::string& body);
void sendTracking(const std::string& address);

} // namespace TMVideoStatistics
