// The about screen's recovery as the player meets it: the shell's services
// behind the options panel of the built bundle, the account front against
// the loopback account server, and every step by injected touches. Five
// hidden taps bring one question; its OK recovers the previous version's
// save data.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/writer.h>

#include "analytics/CGameDataManager.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "game/player/PlayerActorBase.h"
#include "game/ui/AboutLayerBase.h"
#include "game/ui/AlertViewLayer.h"
#include "game/ui/CCAlertView.h"
#include "game/ui/OptionsLayerBase.h"
#include "online/account/LoginAlertView.h"
#include "online/account/TMUserCenterController.h"
#include "online/account/TMUserDataController.h"
#include "sdk/account/TMAccountKeys.h"
#include "sdk/account/TMManager.h"
#include "sdk/account/TessimoUc.h"
#include "shell/LocalizedStrings.h"
#include "shell/ShellServices.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/AccountEndpoints.h"
#include "tests/support/AccountLogIn.h"
#include "tests/support/Frames.h"
#include "tests/support/MenuItems.h"
#include "tests/support/TestServer.h"

using namespace engine2d;
using velorin_test::AccountEndpoints;

namespace {

// The previous version's save data of a player with the coins and gems.
std::string previousVersionSave(int coins, int gems)
{
    Json::Value data(Json::objectValue);
    const char* entries[][2] = { { "1", "3600.000000" }, { "2", "4200" }, { "4", "30" }, { "5", "7" },
        { "6", "8" }, { "7", "1" }, { "9", "3" }, { "11", "2" }, { "12", "1" }, { "13", "4" } };
    for (const auto& entry : entries) {
        data[entry[0]] = entry[1];
    }
    data["3"] = std::to_string(coins);
    data["10"] = std::to_string(gems);
    for (const char* stage : { "1", "1", "0" }) {
        data["8"].append(stage);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::string text;
    EXPECT_TRUE(CGameDataManager().Crypt(
        Json::writeString(writer, data).c_str(), text, CGameDataManager::kEncipher, nullptr));
    return text;
}

class AboutRecoveryTest : public velorin_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        setenv("VELORIN_SETTING_AccountServer", endpoints.baseUrl().c_str(), 1);
        purgeLocalizedStrings();
        ShellPort::install(&services);
        front().reset();
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->money().setInt(100);
        player->setGemNum(1);
        endpoints.putSlot(AccountEndpoints::kAnonymous, TMUserCenterController::kUserDataKey, "177",
            previousVersionSave(5000, 12));
    }

    void TearDown() override
    {
        if (panel) {
            panel->removeFromParentAndCleanup(true);
            panel->release();
        }
        TessimoUc::purge();
        front().reset();
        MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_AccountServer");
        purgeLocalizedStrings();
        PanelTest::TearDown();
    }

    static TMUserCenterController& front() { return TMUserCenterController::sharedController(); }

    // The alert the save data's controller has on the screen, or null.
    static AlertViewLayer* dialogShown()
    {
        wrapper::CCAlertView* alert = TMUserDataController::sharedController()->getAlertView();
        return alert ? alert->getDialog() : nullptr;
    }

    // The five hidden taps and the question's OK, by touches; the alert
    // that follows once the recovery has run its course, or null.
    AlertViewLayer* tapFiveTimesAndConfirm()
    {
        for (int i = 0; i <= AboutLayerBase::kTapsBeforeRecovery; ++i) {
            tapAt(CCPoint(10, 10));
        }
        AlertViewLayer* question = dialogShown();
        if (!question) {
            return nullptr;
        }
        frames(1);
        tapAt(question->buttonCentre(1));
        velorin_test::runFramesUntil([question] { return dialogShown() && dialogShown() != question; });
        return dialogShown() != question ? dialogShown() : nullptr;
    }

    // The options panel on the screen, its about screen opened by a tap.
    AboutLayerBase* openAbout()
    {
        panel = OptionsLayerBase::createFromLayout();
        if (!panel) {
            return nullptr;
        }
        panel->retain();
        screen()->addChild(panel, 100);
        frames(1);
        velorin_test::pressItem(panel, 1);
        frames(1);
        return dynamic_cast<AboutLayerBase*>(panel->getChildByTag(OptionsLayerBase::kAboutTag));
    }

    velorin_test::TestServer server;
    AccountEndpoints endpoints { server, accountKeyPair(false).appKey, accountKeyPair(false).secretKey,
        1700000000 };
    ShellServices services;
    OptionsLayerBase* panel = nullptr;
};

} // namespace

TEST_F(AboutRecoveryTest, FiveHiddenTapsAndOneOkRecoverTheSavedGame)
{
    front().initTMUserCenter();
    ASSERT_TRUE(velorin_test::runFramesUntil(
        [] { return TMManager::sharedTMManager() && TMManager::sharedTMManager()->shouldSDK(); }));
    ASSERT_NE(openAbout(), nullptr);

    for (int i = 0; i < AboutLayerBase::kTapsBeforeRecovery; ++i) {
        tapAt(CCPoint(10, 10));
    }
    EXPECT_EQ(dialogShown(), nullptr) << "four taps ask nothing";
    tapAt(CCPoint(10, 10));
    AlertViewLayer* question = dialogShown();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(TMUserDataController::sharedController()->getAlertView()->getTag(), TMUserDataController::kConfirmTag);
    ASSERT_EQ(question->buttonCount(), 2);

    frames(1);
    tapAt(question->buttonCentre(1));
    ASSERT_TRUE(velorin_test::runFramesUntil([] { return dialogShown() != nullptr; }));
    EXPECT_EQ(TMUserDataController::sharedController()->getAlertView()->getTag(), TMUserDataController::kSuccessTag)
        << "the next alert is the outcome, not a second question";
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    EXPECT_EQ(player->money().intValue(), 5000);
    EXPECT_EQ(player->gems().intValue(), 12);
    EXPECT_EQ(endpoints.calls("storage/getdata").size(), 1u);
}

// The recovery form asks for an account: nothing is sent until both fields
// are typed, a wrong password gets the account message and changes nothing
// (even while the automatic log-in without an account is still in flight,
// whose success is not the recovery's), and the right one recovers that
// account's save data.
// The recovery downloads the device's own account's data whatever the
// server's anonymous log-in reply calls that account, and tells the player
// why when it cannot even ask (the account functions off).
TEST_F(AboutRecoveryTest, FiveHiddenTapsRecoverOrSayWhyNot)
{
    const struct {
        const char* name;
        std::optional<std::string> anonymousUserName;
        const char* switchConfig;
        const char* message;
        int coins;
    } cases[] = {
        { "the reply names the account", "guest-1", R"({"general":1,"heartbeat":0,"storage":1})",
            "Your saved game has been restored.", 5000 },
        { "the reply leaves the name out", std::nullopt, R"({"general":1,"heartbeat":0,"storage":1})",
            "Your saved game has been restored.", 5000 },
        { "the account functions off", "", R"({"general":0,"heartbeat":0,"storage":1})",
            "The saved game could not be restored.", 100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerActorBase::sharedPlayerActor()->money().setInt(100);
        endpoints.setAnonymousUserName(c.anonymousUserName);
        endpoints.setSwitchConfig(c.switchConfig);
        front().initTMUserCenter();
        velorin_test::FrontOutcomeRelay relay;
        TessimoUc::setDelegate(&relay);
        ASSERT_TRUE(relay.settle());
        ASSERT_NE(openAbout(), nullptr);

        AlertViewLayer* outcome = tapFiveTimesAndConfirm();
        ASSERT_NE(outcome, nullptr);
        EXPECT_EQ(TMUserDataController::sharedController()->getAlertView()->getMessage(), c.message);
        EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->money().intValue(), c.coins);
        EXPECT_FALSE(front().downloadingData());
        tapAt(outcome->buttonCentre(0));
        ASSERT_TRUE(relay.settle());
        panel->removeFromParentAndCleanup(true);
        panel->release();
        panel = nullptr;
        TessimoUc::purge();
        front().reset();
    }
}

TEST_F(AboutRecoveryTest, TheLoginFormRecoversOnlyWithTheAccountTypedIntoIt)
{
    endpoints.addUser("diver@reef.example", "pearls42");
    // The diver's data, and an older one of the device's own account that a
    // wrong password must not bring back.
    endpoints.putSlot(
        "diver@reef.example", TMUserCenterController::kUserDataKey, "177", previousVersionSave(5000, 12));
    endpoints.putSlot(AccountEndpoints::kAnonymous, TMUserCenterController::kUserDataKey, "177",
        previousVersionSave(3000, 5));
    // The automatic log-in without an account is held unanswered.
    ASSERT_TRUE(velorin_test::startWithTheLogInHeld(endpoints, [this] { front().initTMUserCenter(); }));
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    const struct {
        const char* name;
        const char* email;
        const char* password;
        const char* outcome; // the next alert's message; null for none
        int coins;
    } cases[] = {
        { "no password", "diver@reef.example", "", nullptr, 100 },
        { "wrong password", "diver@reef.example", "pearls43", "The account could not be read.", 100 },
        { "the account's password", "diver@reef.example", "pearls42", "Your saved game has been restored.",
            5000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t logins = endpoints.calls("user/login").size();
        TMUserDataController::sharedController()->startRecover();
        wrapper::CCAlertView* alert = TMUserDataController::sharedController()->getAlertView();
        AlertViewLayer* form = dialogShown();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(alert->getTag(), TMUserDataController::kLoginFormTag);
        EXPECT_EQ(alert->getTitle(), "Restore saved game");
        EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string> { "Cancel", "OK" }));
        ASSERT_EQ(form->buttonCount(), 2);
        frames(1);
        const char* typed[] = { c.email, c.password };
        for (int field = LoginAlertView::kLoginField; field <= LoginAlertView::kPasswordField; ++field) {
            tapAt(form->fieldCentre(field));
            CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(typed[field], std::strlen(typed[field]));
            EXPECT_EQ(form->fieldText(field), typed[field]);
        }
        tapAt(form->buttonCentre(1));
        if (!c.outcome) {
            frames(5);
            EXPECT_EQ(dialogShown(), nullptr);
            EXPECT_EQ(endpoints.calls("user/login").size(), logins) << "nothing is sent";
        } else {
            // Both log-ins in flight are answered together, in either order.
            endpoints.release("user/login");
            ASSERT_TRUE(velorin_test::runFramesUntil([] { return dialogShown() != nullptr; }));
            EXPECT_EQ(TMUserDataController::sharedController()->getAlertView()->getMessage(), c.outcome);
            const std::vector<AccountEndpoints::Call> logins = endpoints.calls("user/login");
            EXPECT_TRUE(std::any_of(logins.begin(), logins.end(), [&c](const AccountEndpoints::Call& call) {
                return call.parameters.at("user_name") == c.email;
            }));
            tapAt(dialogShown()->buttonCentre(0));
        }
        EXPECT_EQ(player->money().intValue(), c.coins);
    }
    EXPECT_EQ(endpoints.calls("storage/getdata").size(), 1u);
}
