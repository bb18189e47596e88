// What the game reports to analytics (analytics/ through the shell): named
// events with their parameters and the coins counted as earned. Without
// analytics nothing is reported.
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
    virtual void addAnalyticsCoinsEarned(int /*n*/) { }
};
