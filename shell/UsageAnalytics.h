// What the game reports to analytics through its analytics port: its named
// events go to the usage-event bridge; its coins and numbered events to the
// statistics recorder, through the libraries this build links. Installed by
// the application object at launch.
#pragma once

#include "game/ports/AnalyticsPort.h"

class UsageAnalytics : public AnalyticsPort {
public:
    void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void logAnalyticsEvent(
        const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void addAnalyticsCoinsEarned(int n) override;
};
