#include "analytics/ServerSettings.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ServerSettings, AddressesAreSettingsWithUnreachableDefaults)
{
    velorin_test::TempHome home;
    for (Server server : { Server::Game, Server::RewardHost, Server::Statistics, Server::Ad, Server::Account,
             Server::CrossPromotion, Server::WeiboApi }) {
        std::string address = serverAddress(server);
        EXPECT_EQ(address.rfind("http://", 0), 0u) << address;
        EXPECT_NE(address.find(".invalid"), std::string::npos) << address;
    }
    setenv("VELORIN_SETTING_GameServer", "http://127.0.0.1:8080/game", 1);
    EXPECT_EQ(serverAddress(Server::Game), "http://127.0.0.1:8080/game");
    unsetenv("VELORIN_SETTING_GameServer");
    EXPECT_STREQ(serverSettingName(Server::Statistics), "StatisticsServer");
}

TEST(ServerSettings, JoinUsesExactlyOneSlash)
{
    EXPECT_EQ(joinUrl("http://h/base/", "/api/index.php?m=info"), "http://h/base/api/index.php?m=info");
    EXPECT_EQ(joinUrl("http://h", "stat/tocken.php"), "http://h/stat/tocken.php");
}

} // namespace
