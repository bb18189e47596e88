// The account panels over the GL view on the built bundle: the registration
// form's field checks, its alerts for the server's answers, a registration
// carried out by injected touches and typing (the form slides in, the game
// dims under it and takes no touches, and pictures are read back), the
// account kept with its password in the credential store only, the reward
// paid once per install, and the user-info panel of a registered player.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/platform/Keychain.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "engine2d/textures/CCTextureCache.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/SettingsAPI.h"
#include "online/account/TMUserCenterController.h"
#include "shell/GLViewSubviews.h"
#include "shell/LocalizedStrings.h"
#include "shell/account/AccountPanels.h"
#include "shell/account/TMUCRegisterView.h"
#include "shell/account/TMUCUserInfoView.h"
#include "sdk/account/TMManager.h"
#include "tests/game/StandInPlaySession.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/TouchCounter.h"

using namespace engine2d;
using velorin_test::Rgba;

namespace {

// A play session that counts its pauses under overlays.
class PausedSession : public velorin_test::StandInPlaySession {
public:
    void pauseForOverlay(const CCPoint&) override { paused = true; }
    void resumeGame() override { paused = false; }
    bool paused = false;
};

// The rectangle of the screen a node covers (the panels turn nothing).
CCRect screenBoxOf(CCNode* node)
{
    const CCSize size = node->getContentSize();
    const CCPoint low = node->convertToWorldSpace(CCPointZero);
    const CCPoint high = node->convertToWorldSpace(CCPoint(size.width, size.height));
    return CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

bool holds(const CCRect& outer, const CCRect& inner)
{
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX()
        && inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

bool overlap(const CCRect& a, const CCRect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY()
        && b.getMinY() < a.getMaxY();
}

// The label a view put on the node.
CCLabelTTF* accountLabelOn(CCNode* node)
{
    CCArray* children = node ? node->getChildren() : nullptr;
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* label = dynamic_cast<CCLabelTTF*>(children->objectAtIndex(i))) {
            return label;
        }
    }
    return nullptr;
}

// The shell's own texts from the bundle, as the game has them.
class SessionShell : public velorin_test::RecordingPanelShell {
public:
    PlaySession* shownPlaySession() override { return &session; }
    std::string getLocalizedString(const std::string& key) override { return ::getLocalizedString(key); }
    std::string localizedFormat(const std::string& key, const char* ownFormat) override
    {
        return ::localizedFormat(key, ownFormat);
    }
    PausedSession session;
};

class AccountPanelsTest : public velorin_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        director->setContentScaleFactor(2.0f);
        setenv("VELORIN_LANGUAGE", "en", 1);
        purgeLocalizedStrings();
        ShellPort::install(&sessionShell);
        setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
        front().reset();
        front().setPanels(&AccountPanels::shared());
        PlayerActorBase::sharedPlayerActor()->money().setInt(100);
        // A white field under the panels, so their dimming shows.
        CCLayerColor* white = CCLayerColor::create(ccColor4B { 255, 255, 255, 255 });
        root()->addChild(white, -1);
        // At the priority of the scene's menus.
        below = new velorin_test::TouchCounter(-128);
        root()->addChild(below, 0);
        below->release();
    }

    void TearDown() override
    {
        front().reset();
        front().setPanels(nullptr);
        GLViewSubviews::purge();
        director->getTouchDispatcher()->setDispatchEvents(true);
        unsetenv("VELORIN_SETTING_NetworkStatus");
        director->setContentScaleFactor(1.0f);
        unsetenv("VELORIN_LANGUAGE");
        purgeLocalizedStrings();
        PanelTest::TearDown();
    }

    static TMUserCenterController& front() { return TMUserCenterController::sharedController(); }
    static bool gameTouchesOn() { return CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }

    void ticksFor(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            tick();
        }
    }

    // The panel of the class over the GL view, or null.
    template <class View> static View* shown()
    {
        View* found = nullptr;
        CCArray* children = GLViewSubviews::shared()->view()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (auto* view = dynamic_cast<View*>(children->objectAtIndex(i))) {
                found = view;
            }
        }
        return found;
    }

    // The form opened as a screen offering it would, slid in.
    TMUCRegisterView* openForm()
    {
        front().showRegisterView();
        ticksFor(1.1f);
        return shown<TMUCRegisterView>();
    }

    static void type(const std::string& text)
    {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
    }

    void fillIn(TMUCRegisterView* form, const std::string& email, const std::string& password, const std::string& again)
    {
        const std::string texts[] = { email, password, again };
        for (int field = 0; field < TMUCRegisterView::kFieldCount; ++field) {
            tap(form->member(TMUCRegisterView::kTfEmail + field));
            type(texts[field]);
        }
        type("\n");
    }

    // The registration's reply as the account front hands it on.
    static TMUCReslut reply(bool ok, const Json::Value& data)
    {
        TMUCReslut result;
        result.requestCode = TMManager::kRegister;
        result.reason = ok ? TMUCReslut::kReasonOk : TMUCReslut::kReasonFail;
        result.data = data;
        return result;
    }

    static Json::Value errorData(const char* number)
    {
        Json::Value data(Json::objectValue);
        data["error_no"] = number;
        return data;
    }

    Rgba pixelAt(float x, float y) const { return gl.pixel(static_cast<int>(x), static_cast<int>(y)); }

    void drawPanels(const std::string& snapshot)
    {
        draw(root());
        GLViewSubviews::shared()->view()->visit();
        if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
            gl.savePng(std::string(folder) + "/" + snapshot + ".png");
        }
    }

    SessionShell sessionShell;
    velorin_test::TouchCounter* below = nullptr;
};

} // namespace

TEST_F(AccountPanelsTest, TheFormChecksItsFieldsByCharacters)
{
    struct Case {
        const char* email;
        const char* password;
        const char* again;
        bool valid;
        const char* refused; // the first field refused, or null
    };
    const std::string sixteen(16, 'p');
    const Case cases[] = {
        { "diver@reef.example", "pearls", "pearls", true, nullptr },
        { "diver@reef.example", "pearl", "pearl", false, "UserCenter Alert Invalid Password" },
        { "diver@reef.example", sixteen.c_str(), sixteen.c_str(), true, nullptr },
        { "diver@reef.example", "ppppppppppppppppp", "ppppppppppppppppp", false, "UserCenter Alert Invalid Password" },
        { "diver@reef.example", "pearls", "pearlz", false, "UserCenter Alert Invalid Repassword" },
        { "diver@reef.example", "pearls", "", false, "UserCenter Alert Invalid Repassword" },
        // Six characters of two bytes each, then five.
        { "diver@reef.example", "éééééé", "éééééé", true, nullptr },
        { "diver@reef.example", "ééééé", "ééééé", false, "UserCenter Alert Invalid Password" },
        { "diver.reef.example", "pearls", "pearls", false, "UserCenter Invalid Email" },
        { "   ", "pearls", "pearls", false, "UserCenter Invalid Email" },
    };
    TMUCRegisterView* form = openForm();
    ASSERT_NE(form, nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.email) + " / " + each.password + " / " + each.again);
        form->setFieldText(TMUCRegisterView::kEmail, each.email);
        form->setFieldText(TMUCRegisterView::kPassword, each.password);
        form->setFieldText(TMUCRegisterView::kRepeatPassword, each.again);
        EXPECT_EQ(form->validateUserInfo(), each.valid);
        if (each.refused) {
            const std::string refused = each.refused;
            const int field = refused == "UserCenter Invalid Email" ? TMUCRegisterView::kEmail
                : refused == "UserCenter Alert Invalid Password"    ? TMUCRegisterView::kPassword
                                                                    : TMUCRegisterView::kRepeatPassword;
            EXPECT_EQ(form->errorTextOf(field), getLocalizedString(refused));
            EXPECT_EQ(form->iconOf(field), TMUCRegisterView::kNoIcon);
        } else {
            EXPECT_EQ(form->iconOf(TMUCRegisterView::kEmail), TMUCRegisterView::kOkIcon);
            EXPECT_EQ(form->iconOf(TMUCRegisterView::kRepeatPassword), TMUCRegisterView::kOkIcon);
            EXPECT_EQ(form->errorTextOf(TMUCRegisterView::kPassword), "");
        }
    }

    // Submitting a refused form shows the check alert and sends nothing.
    form->setFieldText(TMUCRegisterView::kPassword, "pearl");
    tap(form->member(TMUCRegisterView::kBtnSubmit));
    ASSERT_NE(form->alertView(), nullptr);
    EXPECT_EQ(form->alertView()->alertType(), TMUCAlertView::kCheckUserInfo);
    EXPECT_EQ(std::string(form->alertView()->alertText()->getString()),
        getLocalizedString("UserCenter Please Check User Info"));
    // Under the alert the form's buttons take no touches.
    tap(form->member(TMUCRegisterView::kBtnCancel));
    EXPECT_EQ(shown<TMUCRegisterView>(), form);
    tap(form->alertView()->member(TMUCAlertView::kOk));
    EXPECT_EQ(form->alertView(), nullptr);
    EXPECT_EQ(shown<TMUCRegisterView>(), form);
}

// On the phone's and the tablet's form the words stay on the board, each
// field's text (the placeholder, or a long address typed) inside its frame
// and the captions clear of the fields.
TEST_F(AccountPanelsTest, TheFormsWordsStayInTheirPlaces)
{
    using Form = TMUCRegisterView;
    const Form::Member captions[] = { Form::kLblEmail, Form::kLblPassword, Form::kLblRepassword };
    for (bool pad : { false, true }) {
        SCOPED_TRACE(pad ? "tablet" : "phone");
        // The device's own art: the tablet's board measures twice the points.
        setDeviceProfile({ pad, 2.0f });
        CCTextureCache::purgeSharedTextureCache();
        Form* form = Form::createFromLayout(pad);
        ASSERT_NE(form, nullptr);
        form->retain();
        const CCRect board = screenBoxOf(form->member(Form::kContentView));
        CCLabelTTF* title = accountLabelOn(form->member(Form::kLblTitle));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(holds(board, screenBoxOf(title)));
        for (const char* address : { "", "a.very.long.address.of.a.diver@coral-reef-watchers.example" }) {
            form->setFieldText(Form::kEmail, address);
            for (int field = 0; field < Form::kFieldCount; ++field) {
                SCOPED_TRACE(std::to_string(field) + " " + address);
                const CCRect frame = screenBoxOf(form->member(Form::kTfEmail + field));
                CCLabelTTF* text = accountLabelOn(form->member(Form::kTfEmail + field));
                CCLabelTTF* caption = accountLabelOn(form->member(captions[field]));
                ASSERT_TRUE(text && caption);
                EXPECT_GT(std::string(text->getString()).size(), 0u);
                EXPECT_TRUE(holds(frame, screenBoxOf(text)));
                EXPECT_FALSE(overlap(frame, screenBoxOf(caption)));
                EXPECT_TRUE(holds(board, screenBoxOf(caption)));
            }
        }
        form->release();
    }
}

TEST_F(AccountPanelsTest, TheServersRefusalsAndAMissingNetworkShowTheirAlerts)
{
    struct Case {
        const char* name;
        Json::Value data;
        int alert;
        const char* emailError;
    };
    const Case cases[] = {
        { "address taken", errorData("10005"), TMUCAlertView::kEmailExist, "UserCenter Alert Email Exist" },
        { "another error", errorData("10004"), TMUCAlertView::kCheckUserInfo, "" },
        { "no reply data", Json::Value(), TMUCAlertView::kNoNetwork, "" },
    };
    TMUCRegisterView* form = openForm();
    ASSERT_NE(form, nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        form->setFieldText(TMUCRegisterView::kEmail, "diver@reef.example");
        form->validateUserInfo(TMUCRegisterView::kEmail);
        front().didFailWithResult(reply(false, each.data));
        ASSERT_NE(form->alertView(), nullptr);
        EXPECT_EQ(form->alertView()->alertType(), each.alert);
        EXPECT_EQ(form->errorTextOf(TMUCRegisterView::kEmail), *each.emailError ? getLocalizedString(each.emailError) : "");
        tap(form->alertView()->member(TMUCAlertView::kOk));
    }
    setenv("VELORIN_SETTING_NetworkStatus", "none", 1);
    form->setFieldText(TMUCRegisterView::kPassword, "pearls");
    form->setFieldText(TMUCRegisterView::kRepeatPassword, "pearls");
    tap(form->member(TMUCRegisterView::kBtnSubmit));
    ASSERT_NE(form->alertView(), nullptr);
    EXPECT_EQ(form->alertView()->alertType(), TMUCAlertView::kNoNetwork);
    EXPECT_FALSE(getBoolSetting(TMUserCenterController::kRegisterCompletedKey, false));
}

TEST_F(AccountPanelsTest, ARegistrationByTouchKeepsTheAccountAndPaysOncePerInstall)
{
    front().showRegisterView();
    TMUCRegisterView* form = shown<TMUCRegisterView>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(front().currentRegisterView(), form);
    EXPECT_FALSE(gameTouchesOn());
    EXPECT_TRUE(sessionShell.session.paused);
    // Sliding in, the game under it is not dimmed yet.
    ticksFor(0.1f);
    EXPECT_TRUE(form->isAnimating());
    drawPanels("account-form-sliding");
    EXPECT_TRUE(velorin_test::near(pixelAt(10, 300), Rgba(255, 255, 255, 255), 8)) << pixelAt(10, 300);
    ticksFor(1.1f);
    EXPECT_EQ(shown<TMUCRegisterView>(), form);
    drawPanels("account-form");
    // The board in the middle, the game dimmed to black at 0.45 around it.
    // The board's face: light, bluish, not dimmed.
    const CCPoint face = form->member(TMUCRegisterView::kContentView)->convertToWorldSpace(CCPoint(20, 200));
    const Rgba board = pixelAt(face.x, face.y);
    EXPECT_TRUE(board.r > 180 && board.g > 180 && board.b > 190 && board.b >= board.r) << board;
    EXPECT_TRUE(velorin_test::near(pixelAt(10, 300), Rgba(140, 140, 140, 255), 10)) << pixelAt(10, 300);

    // Taps and typing fill the form; nothing reaches the game under it.
    fillIn(form, "diver@reef.example", "pearls42", "pearls42");
    EXPECT_EQ(form->fieldText(TMUCRegisterView::kEmail), "diver@reef.example");
    EXPECT_EQ(form->fieldText(TMUCRegisterView::kRepeatPassword), "pearls42");
    EXPECT_EQ(form->focusedField(), -1);
    EXPECT_EQ(below->touches, 0);
    tap(form->member(TMUCRegisterView::kBtnSubmit));
    EXPECT_EQ(form->alertView(), nullptr);

    Json::Value data(Json::objectValue);
    data["user_id"] = "u-4711";
    front().didSuccessWithResult(reply(true, data));
    ASSERT_NE(form->alertView(), nullptr);
    EXPECT_EQ(form->alertView()->alertType(), TMUCAlertView::kRegisterSuccess);
    EXPECT_EQ(Keychain::get(TMUserCenterController::kPasswordKey), std::optional<std::string>("pearls42"));
    EXPECT_EQ(readStringSetting(TMUserCenterController::kUserNameKey), "diver@reef.example");
    EXPECT_EQ(readStringSetting(TMUserCenterController::kUserIdKey), "u-4711");
    EXPECT_TRUE(getBoolSetting(TMUserCenterController::kRegisterCompletedKey, false));

    tap(form->alertView()->member(TMUCAlertView::kOk));
    EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->money().intValue(), 300);
    ASSERT_EQ(sessionShell.alerts.size(), 1u);
    EXPECT_EQ(sessionShell.alerts[0], "|You got 200 coins!|OK");
    ticksFor(0.5f);
    EXPECT_EQ(shown<TMUCRegisterView>(), nullptr);
    EXPECT_EQ(front().currentRegisterView(), nullptr);
    EXPECT_TRUE(gameTouchesOn());
    EXPECT_FALSE(sessionShell.session.paused);

    // The password is in no file of the home but the credential store's.
    UserDefaults::resetStandardUserDefaults();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::getenv("VELORIN_HOME"))) {
        if (!entry.is_regular_file() || entry.path() == Keychain::filePath()) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream stored;
        stored << file.rdbuf();
        EXPECT_EQ(stored.str().find("pearls42"), std::string::npos) << entry.path();
    }

    // A second account on this install pays nothing.
    setBoolSetting(TMUserCenterController::kRegisterCompletedKey, false);
    front().startRegister();
    ticksFor(1.1f);
    TMUCRegisterView* again = shown<TMUCRegisterView>();
    ASSERT_NE(again, nullptr);
    again->setFieldText(TMUCRegisterView::kPassword, "corals99");
    front().didSuccessWithResult(reply(true, data));
    ASSERT_NE(again->alertView(), nullptr);
    tap(again->alertView()->member(TMUCAlertView::kOk));
    EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->money().intValue(), 300);
    EXPECT_EQ(sessionShell.alerts.size(), 1u);
    ticksFor(0.5f);
    EXPECT_EQ(shown<TMUCRegisterView>(), nullptr);
}

TEST_F(AccountPanelsTest, ARegisteredPlayerSeesTheAccountAndClosesItWithOk)
{
    setBoolSetting(TMUserCenterController::kRegisterCompletedKey, true);
    setStringSetting(TMUserCenterController::kUserNameKey, "diver@reef.example");
    setStringSetting(TMUserCenterController::kUserIdKey, "u-4711");
    front().showRegisterView();
    TMUCUserInfoView* info = shown<TMUCUserInfoView>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(shown<TMUCRegisterView>(), nullptr);
    EXPECT_EQ(info->emailText(), "diver@reef.example");
    EXPECT_EQ(info->idText(), "u-4711");
    EXPECT_FALSE(gameTouchesOn());
    ticksFor(1.1f);
    tap(info->member(TMUCUserInfoView::kBtnOk));
    ticksFor(0.5f);
    EXPECT_EQ(shown<TMUCUserInfoView>(), nullptr);
    EXPECT_TRUE(gameTouchesOn());
}

// The back key while a panel slides in hides it once it is in, as it does
// once the panel stands.
TEST_F(AccountPanelsTest, TheKeyDuringTheSlideInHidesThePanelOnceItIsIn)
{
    front().showRegisterView();
    ticksFor(0.1f);
    TMUCRegisterView* form = shown<TMUCRegisterView>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isAnimating()) << "the form is in already";
    EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
    ticksFor(1.5f);
    EXPECT_EQ(shown<TMUCRegisterView>(), nullptr) << "the key during the slide-in was lost";
    EXPECT_TRUE(gameTouchesOn());
}
