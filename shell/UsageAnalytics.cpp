#include "shell/UsageAnalytics.h"

#include "shell/UsageEvents.h"

void UsageAnalytics::logEvent(const std::string& name, const std::map<std::string, std::string>& parameters)
{
    flurryLogEventWithParameters(name.c_str(), parameters);
}
