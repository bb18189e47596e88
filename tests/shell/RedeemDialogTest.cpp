// The redeem dialog on the built bundle's texts against the loopback code
// check: a code typed into the text alert by injected touches and granted
// (the coins credited once and saved, the success alert's text), the alert
// each refusal shows, the time-out's retry sending the same code again, and
// the no-network and empty-code alerts that send nothing.
#include "shell/QNARedeemCodeAlertView.h"

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "game/player/PlayerActor.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/ui/AlertViewLayer.h"
#include "online/QNARedeemCodeManager.h"
#include "shell/LocalizedStrings.h"
#include "shell/TextAlertView.h"
#include "tests/shell/ShellScreen.h"
#include "tests/support/Frames.h"
#include "tests/support/RedeemEndpoints.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace engine2d;
using velorin_test::RedeemEndpoints;
using Answer = RedeemEndpoints::Answer;

namespace {

// Each test starts from the same baseline: the built bundle's texts, the loopback server as the
// game server, a wifi network, a player with 200 coins of whom 50 are credited, and a retained
// dialog. The expected sums build on it; a grant of 100 must give 300 coins and 150 credited.
class RedeemDialogTest : public velorin_test::ShellScreenTest {
protected:
    void SetUp() override
    {
        ShellScreenTest::SetUp();
        useBuiltBundle();
        // Cached tables are dropped so that lookups read the built bundle and not a table left by
        // an earlier test.
        purgeLocalizedStrings();
        // The last argument 1 overwrites a value already set, so each test's server address wins.
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
        player = PlayerActor::sharedPlayerActor();
        player->setTutorialPlayed(true);
        player->loadPlayer();
        // The balances are set after loadPlayer, so a stored record cannot change the baseline the
        // tests compare with.
        player->money().setInt(200);
        player->setCreditedCoins(50);
        dialog = QNARedeemCodeAlertView::create();
        // Retained because nextAlert pops the autorelease pool every frame; the release in
        // TearDown balances it.
        dialog->retain();
    }

    void TearDown() override
    {
        // The shared manager outlives the test, so a check still pending is cancelled and the
        // default time-out put back. The time-out test shortens it to one second. Cancelling comes
        // before the dialog is released, since the manager was made with the dialog.
        if (QNARedeemCodeManager* manager = QNARedeemCodeManager::sharedManager()) {
            manager->request().configureLoader().cancel();
            manager->request().configureLoader().setTimeOutSeconds(QNARedeemCodeRequest::kTimeOutSeconds);
        }
        dialog->release();
        server.release(RedeemEndpoints::kPath);
        // Queued main-thread work runs here, while the server and settings it may use are still in
        // place.
        MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_GameServer");
        unsetenv("VELORIN_SETTING_NetworkStatus");
        purgeLocalizedStrings();
        ShellScreenTest::TearDown();
    }

    // The alert on top of the scene, or null.
    AlertViewLayer* shownAlert() const
    {
        // Later children draw above earlier ones, so the last alert found is the one on top; no
        // children or no alert gives null.
        AlertViewLayer* found = nullptr;
        CCArray* children = root()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (auto* alert = dynamic_cast<AlertViewLayer*>(children->objectAtIndex(i))) {
                found = alert;
            }
        }
        return found;
    }

    // The texts of the alert's panel (title, message, fields), in order.
    static std::vector<std::string> panelTexts(AlertViewLayer* alert)
    {
        // Only label children are read; other panel nodes are skipped, so the order is that of the
        // labels among the children.
        std::vector<std::string> texts;
        CCArray* children = alert->getPanel()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (auto* label = dynamic_cast<CCLabelTTF*>(children->objectAtIndex(i))) {
                texts.emplace_back(label->getString());
            }
        }
        return texts;
    }

    // Frames of the fixed clock, ending as a drawn frame ends, until an
    // alert other than the given one is up.
    AlertViewLayer* nextAlert(AlertViewLayer* previous = nullptr)
    {
        // Each frame ticks the clock and then pops the autorelease pool, as the end of a drawn
        // frame does. Objects autoreleased during the frame are let go as in the running game. The
        // loop stops once a different alert is on top, or at the 30.0 limit.
        velorin_test::runFramesUntil(
            [&] {
                tick();
                CCPoolManager::sharedPoolManager()->pop();
                AlertViewLayer* alert = shownAlert();
                return alert && alert != previous;
            },
            30.0);
        AlertViewLayer* alert = shownAlert();
        // If the limit passed with the same alert still on top, or with none, the result is null,
        // and the caller's ASSERT_NE fails.
        return alert != previous ? alert : nullptr;
    }

    // Opens the dialog, types the code and taps OK.
    void enterCode(const std::string& code)
    {
        dialog->exchange();
        AlertViewLayer* entry = shownAlert();
        ASSERT_NE(entry, nullptr);
        // The tap gives the field the text focus, so the dispatched text goes into it.
        tap(entry->fieldCentre(0));
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(code.c_str(), code.size());
        // An ASSERT in a void helper only leaves the helper; the test goes on, and its next check
        // on the alert fails.
        ASSERT_EQ(entry->fieldText(0), code);
        // Button 1 is OK; the entry alert's titles are Cancel then OK.
        tap(entry->buttonCentre(1));
    }

    static std::string successText(int amount)
    {
        char text[256];
        // The table's text is a printf format taking one %d. The redeem amount fills it, and the
        // 256-byte buffer cuts longer results short.
        std::snprintf(text, sizeof text, getLocalizedString("Redeem Successful").c_str(), amount);
        return text;
    }

    static bool shows(AlertViewLayer* alert, const std::string& message)
    {
        // Matches a whole label text exactly, against any label on the panel.
        const std::vector<std::string> texts = panelTexts(alert);
        return std::find(texts.begin(), texts.end(), message) != texts.end();
    }

    velorin_test::TestServer server;
    // Members are built in declaration order, so the server exists before the endpoint that is
    // bound to it.
    RedeemEndpoints endpoint { server };
    PlayerActor* player = nullptr;
    QNARedeemCodeAlertView* dialog = nullptr;
};

TEST_F(RedeemDialogTest, ATypedCodeIsGrantedOnceAndSaved)
{
    for (const char* key : { "Please Enter Redeen Code", "Redeem Successful", "Redeem Failed",
             "Redeem Code Used", "Redeem Time Out", "Redeem Retry", "No Network Tip", "cancel" }) {
        // A key that comes back as itself has no entry in the bundle's table.
        EXPECT_NE(getLocalizedString(key), key) << "the bundle's table has " << key;
    }
    dialog->exchange();
    AlertViewLayer* entry = shownAlert();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(dialog->getAlertView()->getTag(), QNARedeemCodeAlertView::kCodeTag);
    EXPECT_EQ(dialog->getAlertView()->getButtonTitles(),
        (std::vector<std::string> { getLocalizedString("Cancel"), getLocalizedString("OK") }));
    EXPECT_TRUE(shows(entry, getLocalizedString("Please Enter Redeen Code")));
    // Cancel sends nothing.
    tap(entry->buttonCentre(0));
    EXPECT_EQ(shownAlert(), nullptr);

    // Spaces and an ampersand check that the code reaches the server whole, as the "code" value
    // read back below.
    enterCode("Spring Gift & more");
    AlertViewLayer* success = nextAlert();
    ASSERT_NE(success, nullptr);
    // No answer was set, so the endpoint grants 100, the amount the 200 to 300 balance shows.
    EXPECT_TRUE(shows(success, successText(100))) << ::testing::PrintToString(panelTexts(success));
    EXPECT_EQ(dialog->redeemCode(), "Spring Gift & more");
    ASSERT_EQ(endpoint.checks().size(), 1u);
    EXPECT_EQ(RedeemEndpoints::value(endpoint.checks()[0], "code"), "Spring Gift & more");
    EXPECT_EQ(player->money().intValue(), 300);
    EXPECT_EQ(player->getCreditedCoins(), 150) << "the total gain grows by the grant";
    EXPECT_EQ(player->coinsMovedBy(PlayerActorBase::CoinSource::Redeem), 100);
    // The shared entity is dropped and made again, so the record is read back from storage and not
    // from memory.
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    const PlayerRecord& saved = PlayerEntity_Wrapper::sharedPlayerEntity()->record();
    EXPECT_EQ(saved.integer("playerMoney"), 300) << "the record is saved at once";
    EXPECT_EQ(saved.integer("gainMoneyEx"), 150);

    // The alert answers to no one and goes with its button, after its frame.
    tap(success->buttonCentre(0));
    EXPECT_EQ(shownAlert(), nullptr);

    // The same code again is refused here, without asking the server.
    enterCode("Spring Gift & more");
    AlertViewLayer* used = nextAlert();
    ASSERT_NE(used, nullptr);
    EXPECT_TRUE(shows(used, getLocalizedString("Redeem Code Used")));
    // Still one check: the second refusal came from the code already granted in this session.
    EXPECT_EQ(endpoint.checks().size(), 1u);
    EXPECT_EQ(player->money().intValue(), 300);
}

TEST_F(RedeemDialogTest, EachRefusalShowsItsAlertAndCreditsNothing)
{
    struct Case {
        const char* name;
        Answer answer;
        const char* info;
        const char* message;
    };
    // An amount of 0 counts as a used code. An amount too large for an int, a reply failing its
    // signature or time stamp, and a page that is not a reply all count as failures.
    const Case cases[] = {
        { "the server says used", Answer::CodeUsed, "", "Redeem Code Used" },
        { "an amount of 0", Answer::Grant, "0", "Redeem Code Used" },
        { "a bad signature", Answer::BadSign, "100", "Redeem Failed" },
        { "a replayed reply", Answer::OldTimeStamp, "100", "Redeem Failed" },
        { "an absurd amount", Answer::Grant, "99999999999999999999", "Redeem Failed" },
        { "an HTML page", Answer::Html, "", "Redeem Failed" },
    };
    // Each case sends a different code, so no case meets the local refusal of a code already
    // granted.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endpoint.answer(c.answer, c.info);
        enterCode("REFUSED-" + std::to_string(++number));
        AlertViewLayer* alert = nextAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(shows(alert, getLocalizedString(c.message)))
            << ::testing::PrintToString(panelTexts(alert));
        // Every refusal leaves the baseline 200 coins and 50 credited.
        EXPECT_EQ(player->money().intValue(), 200);
        EXPECT_EQ(player->getCreditedCoins(), 50);
        tap(alert->buttonCentre(0));
        EXPECT_EQ(shownAlert(), nullptr);
    }
}

TEST_F(RedeemDialogTest, ATimeOutOffersToSendTheSameCodeAgain)
{
    // With Stall the endpoint gives no answer, so only the loader's time-out ends the check.
    endpoint.answer(Answer::Stall);
    // The OK button makes the shared manager with this dialog; made first
    // here so that its check gives up soon.
    QNARedeemCodeManager::sharedManagerWithDelegeta(dialog)->request().configureLoader().setTimeOutSeconds(
        1.0);
    enterCode("SLOW-CODE");
    AlertViewLayer* timeOut = nextAlert();
    ASSERT_NE(timeOut, nullptr);
    EXPECT_TRUE(shows(timeOut, getLocalizedString("Redeem Time Out")));
    // The time-out replaced the dialog's alert view with the retry alert, tagged and titled for
    // it.
    EXPECT_EQ(dialog->getAlertView()->getTag(), QNARedeemCodeAlertView::kRetryTag);
    EXPECT_EQ(dialog->getAlertView()->getButtonTitles(),
        (std::vector<std::string> { getLocalizedString("Cancel"), getLocalizedString("Redeem Retry") }));
    EXPECT_EQ(player->money().intValue(), 200);

    // The answer changes before the retry, so the second check is granted 40.
    endpoint.answer(Answer::Grant, "40");
    tap(timeOut->buttonCentre(1));
    // The time-out alert is passed as previous, so waiting goes on until a different alert is on
    // top.
    AlertViewLayer* success = nextAlert(timeOut);
    ASSERT_NE(success, nullptr);
    EXPECT_TRUE(shows(success, successText(40)));
    const std::vector<velorin_test::RecordedRequest> checks = endpoint.checks();
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(RedeemEndpoints::value(checks[1], "code"), "SLOW-CODE");
    // The retried check carries the same code with the status value "locked".
    EXPECT_EQ(RedeemEndpoints::value(checks[1], "status"), "locked");
    EXPECT_EQ(player->money().intValue(), 240);
}

TEST_F(RedeemDialogTest, NoNetworkOrNoCodeSendsNothing)
{
    struct Case {
        const char* name;
        const char* network;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        { "no network", "none", "OFFLINE", "No Network Tip" },
        { "an empty code", "wifi", "", "Redeem Failed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case; TearDown unsets it.
        setenv("VELORIN_SETTING_NetworkStatus", c.network, 1);
        dialog->exchange();
        AlertViewLayer* entry = shownAlert();
        ASSERT_NE(entry, nullptr);
        tap(entry->fieldCentre(0));
        // The empty code inserts zero bytes, so the field stays empty when OK is tapped.
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(c.code, std::strlen(c.code));
        tap(entry->buttonCentre(1));
        // The follow-up alert waits a moment for the answered one to go.
        EXPECT_EQ(shownAlert(), nullptr);
        AlertViewLayer* alert = nextAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(shows(alert, getLocalizedString(c.message)));
        tap(alert->buttonCentre(0));
    }
    // No case reached the server on any path.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(player->money().intValue(), 200);
}

TEST_F(RedeemDialogTest, TheTextAlertTakesOnlyTheFirstOtherButton)
{
    TextAlertView* alert
        = TextAlertView::initWithTitle("Title", "", dialog, "Cancel", { "One", "Two", "Three" });
    EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string> { "Cancel", "One" }));
    alert->show();
    AlertViewLayer* shown = shownAlert();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->buttonCount(), 2);
    // Any text but control characters, deleted a character at a time.
    tap(shown->fieldCentre(0));
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    // The tab and escape are dropped as control characters, and the three-byte character is kept.
    for (const char* typed : { "A b&", "\t", "\xe9\xad\x9a", "\x1b" }) {
        ime->dispatchInsertText(typed, std::strlen(typed));
    }
    EXPECT_EQ(shown->fieldText(0), "A b&\xe9\xad\x9a");
    // One delete takes the whole three-byte character, not a single byte.
    ime->dispatchDeleteBackward();
    EXPECT_EQ(shown->fieldText(0), "A b&");
    // Added to the four bytes already in the field, kMaxTextBytes bytes go past the limit. The
    // whole insert is refused, not cut short.
    const std::string tooLong(AlertViewLayer::kMaxTextBytes, 'x');
    ime->dispatchInsertText(tooLong.c_str(), tooLong.size());
    EXPECT_EQ(shown->fieldText(0), "A b&");
    tap(shown->buttonCentre(0));
    // Cancel still leaves the typed text readable from the view.
    EXPECT_EQ(alert->textField(), "A b&");
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
