// Whether the network can be reached, and how: the stand-in for a
// reachability monitor. The machine's interfaces decide: the network counts
// as reachable over a local link when an interface is up, is not a loopback
// interface and has an address. The setting "NetworkStatus" (see
// AppSettings.h) overrides the interfaces: "none", "wifi" or "cellular";
// any other value leaves the decision to the interfaces. No interface is
// ever taken for a cellular one: only the setting can say so.
//
// Every call reads afresh; nothing is cached, so a caller that must notice a
// change asks again.
#pragma once

namespace engine2d::NetworkStatus {

enum Kind { kNone = 0, kWiFi = 1, kCellular = 2 };

Kind current();

inline bool isReachable() { return current() != kNone; }

// The setting that forces the answer.
constexpr const char* kSettingName = "NetworkStatus";

} // namespace engine2d::NetworkStatus
