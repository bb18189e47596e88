#include "analytics/ServerSettings.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ServerSettings, AddressesAreSettingsWithUnreachableDefaults)
{
    velorin_test::TempHome home;
    for (Server server : { Server::Game, Server::RewardHost, Server::Statistics, Server::Ad, Server::Account,
             Server::CrossPromotion, Server::WeiboApi }) {
        std::string address = serverAddress(server);
        // The servers that receive a password digest or the application's
        // secret are asked over TLS.
        const bool secret = server == Server::Account || server == Server::WeiboApi;
        EXPECT_EQ(address.rfind(secret ? "https://" : "http://", 0), 0u) << address;
        EXPECT_NE(address.find(".invalid"), std::string::npos) << address;
    }
    setenv("VELORIN_SETTING_GameServer", "http://127.0.0.1:8080/game", 1);
    EXPECT_EQ(serverAddress(Server::Game), "http://127.0.0.1:8080/game");
    unsetenv("VELORIN_SETTING_GameServer");
    EXPECT_STREQ(serverSettingName(Server::Statistics), "StatisticsServer");
}

// Each server answers to its own setting, the one a site configures (the
// table of defaults follows the list of servers).
TEST(ServerSettings, EachServerHasItsOwnSetting)
{
    velorin_test::TempHome home;
    const struct {
        Server server;
        const char* setting;
    } cases[] = {
        { Server::Game, "GameServer" },
        { Server::RewardHost, "RewardHost" },
        { Server::Statistics, "StatisticsServer" },
        { Server::Ad, "AdServer" },
        { Server::Switching, "SwitchingServer" },
        { Server::Account, "AccountServer" },
        { Server::CrossPromotion, "CrossPromotionServer" },
        { Server::WeiboGame, "WeiboGameHost" },
        { Server::WeiboApi, "WeiboApiHost" },
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(serverSettingName(c.server), c.setting);
        const std::string variable = std::string("VELORIN_SETTING_") + c.setting;
        setenv(variable.c_str(), "http://127.0.0.1:8080/own", 1);
        EXPECT_EQ(serverAddress(c.server), "http://127.0.0.1:8080/own") << c.setting;
        unsetenv(variable.c_str());
    }
}

TEST(ServerSettings, JoinUsesExactlyOneSlash)
{
    EXPECT_EQ(joinUrl("http://h/base/", "/api/index.php?m=info"), "http://h/base/api/index.php?m=info");
    EXPECT_EQ(joinUrl("http://h", "stat/tocken.php"), "http://h/stat/tocken.php");
}

TEST(ServerSettings, OnlyAddressesOnTheServerAreOnIt)
{
    velorin_test::TempHome home;
    setenv("VELORIN_SETTING_GameServer", "http://127.0.0.1:8080/game", 1);
    struct Case {
        const char* url;
        bool on;
    } cases[] = {
        { "http://127.0.0.1:8080/game/odds.num", true },
        { "HTTP://127.0.0.1:8080/game/a/b?x=1#y", true },
        { "http://127.0.0.1:8080/game", false },
        { "http://127.0.0.1:8080/gameover/odds.num", false },
        { "http://127.0.0.1:8081/game/odds.num", false },
        { "http://127.0.0.1/game/odds.num", false },
        { "https://127.0.0.1:8080/game/odds.num", false },
        { "http://127.0.0.2:8080/game/odds.num", false },
        { "http://127.0.0.1:8080@evil.invalid/game/odds.num", false },
        { "http://evil.invalid\\@127.0.0.1:8080/game/odds.num", false },
        { "http://127.0.0.1:8080/game/../admin", false },
        { "http://127.0.0.1:8080/game/./odds.num", false },
        { "http://127.0.0.1:8080/game/odds.num extra", false },
        { "file:///game/odds.num", false },
        { "", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOnServer(Server::Game, c.url), c.on) << c.url;
    }
    setenv("VELORIN_SETTING_GameServer", "https://Game.Example:443/", 1);
    EXPECT_TRUE(isOnServer(Server::Game, "https://game.example/any/path"));
    EXPECT_FALSE(isOnServer(Server::Game, "http://game.example/any/path"));
    unsetenv("VELORIN_SETTING_GameServer");
}

} // namespace
