// The back key on the Weibo login panel, over the main menu and over the
// share panel in a stage: the key gives the login up as the panel's Cancel
// does, and reaches nothing under it (the run does not end, the share panel
// stays, the stage is not left).
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/support/CClassFactory.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/StartMenuLayerBase.h"
#include "online/weibo/WBOauthView.h"
#include "tests/game/ui/PlayPanelFixture.h"

using namespace engine2d;

namespace {

// The start menu's back key on its own ends the run through the purge.
class PurgeCountingShell : public velorin_test::SceneShell {
public:
    // Counts the purges instead of doing one, so the main-menu place can see the run was not
    // ended: its kept check wants the count still at zero.
    void purgeSharedObjects() override { ++purges; }
    int purges = 0;
};

// Counts the two outcomes the login panel reports to whoever asked for the login; it claims no
// opened address.
class LoginOutcomes : public OauthViewDelegate {
public:
    void LoginSuccess(const std::string&, const std::string&, const std::string&) override { ++signIns; }
    void NotLogin(const std::string&) override { ++cancels; }
    bool handleOpenURL(const std::string&) override { return false; }
    int signIns = 0;
    int cancels = 0;
};

class WeiboLoginBackKeyTest : public velorin_test::PlayPanelTest {
protected:
    // Runs the base setup first, then clears the display variables, remembering only those that
    // were set so TearDown restores exactly them; the shell goes in last, after the menu state is
    // reset and its classes registered.
    void SetUp() override
    {
        PlayPanelTest::SetUp();
        // No desktop: the login page is logged, not opened.
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
            if (const char* value = std::getenv(name)) {
                m_savedDisplays.emplace_back(name, value);
                unsetenv(name);
            }
        }
        MainMenuSceneBase::resetProcessState();
        StartMenuLayerBase::registerClasses();
        ShellPort::install(&shell);
    }

    // Undoes SetUp in reverse: the shell comes out and the menu state and class factory are
    // cleared before the display variables return and the base teardown runs.
    void TearDown() override
    {
        ShellPort::install(nullptr);
        MainMenuSceneBase::resetProcessState();
        CClassFactory::purge();
        for (const auto& [name, value] : m_savedDisplays) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        PlayPanelTest::TearDown();
    }

    // Makes a game controller only when none is shared yet, then swaps in a fresh main menu; the
    // release gives up the reference taken with new, and the loop and 1.5 s let the scene change
    // finish before the login goes over it.
    void showMainMenu()
    {
        if (!GameCtrlBase::sharedGameCtrl()) {
            QNGameController::setSharedGame(new GameCtrl());
        }
        auto* scene = new MainMenuScene();
        ASSERT_TRUE(scene->init(""));
        GameCtrlBase::sharedGameCtrl()->changeScene(scene);
        scene->release();
        director->mainLoop();
        seconds(1.5f);
    }

    // Looks only at the running scene's direct children and returns the first login panel among
    // them; with no scene or no children it answers null.
    static WBOauthView* loginShown()
    {
        CCNode* scene = CCDirector::sharedDirector()->getRunningScene();
        CCArray* children = scene ? scene->getChildren() : nullptr;
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (auto* login = dynamic_cast<WBOauthView*>(children->objectAtIndex(i))) {
                return login;
            }
        }
        return nullptr;
    }

    PurgeCountingShell shell;
    LoginOutcomes outcomes;

private:
    std::vector<std::pair<std::string, std::string>> m_savedDisplays;
};

} // namespace

TEST_F(WeiboLoginBackKeyTest, TheKeyCancelsTheLoginAndReachesNothingUnderIt)
{
    // Set only by the stage place's show; sharePanelUp reads through it, so it is valid only once
    // that show has run.
    GameScene* stage = nullptr;
    auto sharePanelUp = [&] {
        CCNode* panel = stage->getCCScene()->getChildByTag(GameSceneUIMgr::kSharePanelTag);
        return panel && panel->isVisible();
    };
    struct Place {
        const char* name;
        std::function<void()> show;
        // What lies under the login is as it was.
        std::function<bool()> kept;
    };
    const Place places[] = {
        { "a stage, over the share panel",
            [&] {
                stage = start<GameScene>();
                ASSERT_NE(stage, nullptr);
                stage->getUIMgr()->showShareImage();
                seconds(1.5f);
                ASSERT_TRUE(sharePanelUp());
            },
            [&] { return sharePanelUp() && !stage->isLeaving(); } },
        { "the main menu", [&] { showMainMenu(); }, [&] { return shell.purges == 0; } },
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        // Fresh counts for each place, so the one cancel expected is this place's.
        outcomes = LoginOutcomes();
        place.show();
        WBOauthView* login = WBOauthView::create("http://127.0.0.1:9/oauth2/authorize", { { "client_id", "1" } });
        ASSERT_NE(login, nullptr);
        login->setOauthDelegate(&outcomes);
        login->showRequstView();
        ASSERT_EQ(loginShown(), login);
        // The login must be under way before the key, so a cancel afterwards can only come from
        // the key.
        ASSERT_TRUE(login->isInProgress());

        // True means some handler took the key; the checks below tell whether it was the login
        // panel alone.
        EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
        seconds(0.5f);
        EXPECT_EQ(loginShown(), nullptr) << "the login panel is still up";
        EXPECT_EQ(outcomes.cancels, 1) << "the login was not given up";
        EXPECT_EQ(outcomes.signIns, 0);
        EXPECT_TRUE(place.kept()) << "the key reached past the login panel";
    }
}
