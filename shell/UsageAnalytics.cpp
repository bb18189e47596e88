/*
 * Forwards analytics calls. Named events go to the usage-event recorder. Numbered events and coins
 * go to the shell libraries' installed provider, which does nothing until one is installed.
 */
#include "shell/UsageAnalytics.h"

#include "shell/ShellLibraries.h"
#include "shell/UsageEvents.h"

void UsageAnalytics::logEvent(const std::string& name, const std::map<std::string, std::string>& parameters)
{
    flurryLogEventWithParameters(name.c_str(), parameters);
}

void UsageAnalytics::logAnalyticsEvent(
    const std::string& name, const std::map<std::string, std::string>& parameters)
{
    ShellLibraries::shared().logAnalyticsEvent(name, parameters);
}

void UsageAnalytics::addAnalyticsCoinsEarned(int n) { ShellLibraries::shared().analyticsCoinsEarned(n); }
