// The usage-analytics events the game sends (named events, with or without
// text parameters). The shell installs the real sender; until then every
// event is dropped, and tests install a recorder.
#pragma once

#include <map>
#include <string>

class UsageAnalytics {
public:
    virtual ~UsageAnalytics() = default;

    // The installed sender, or the one that drops everything.
    static UsageAnalytics& shared();
    // Null restores the dropping sender. The caller keeps ownership.
    static void install(UsageAnalytics* sender);

    virtual void logUsageEvent(const std::string& /*event*/) {}
    virtual void logUsageEventWithParameters(
        const std::string& /*event*/, const std::map<std::string, std::string>& /*parameters*/)
    {
    }
};
