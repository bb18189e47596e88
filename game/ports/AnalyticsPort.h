// What the game reports to analytics (analytics/ through the shell): named
// usage events with their parameters, the numbered events of the statistics
// recorder, and the coins counted as earned, which the recorder adds to the
// day's and the session's records. Without analytics nothing is reported.
#pragma once

#include "game/ports/Port.h"

#include <map>
#include <string>

class AnalyticsPort : public Port<AnalyticsPort> {
public:
    virtual void logEvent(
        const std::string& /*name*/, const std::map<std::string, std::string>& /*parameters*/)
    {
    }
    virtual void logAnalyticsEvent(
        const std::string& /*name*/, const std::map<std::string, std::string>& /*parameters*/)
    {
    }
    virtual void addAnalyticsCoinsEarned(int /*n*/) { }
};
