// The main menu and the panels it opens, opened as the player opens them on the phone and the tablet at both densities: each
// button that takes touches lies inside the screen, its touch area covers
// its picture, it draws something, and no two buttons of one menu share a
// touch area. Measured from the nodes, without drawing.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/StartMenuLayerBase.h"
#include "tests/game/ui/FitCheck.h"
#include "tests/game/ui/PlayPanelFixture.h"

using namespace engine2d;

namespace {

struct Device {
    const char* name;
    bool tablet;
    float scale;
};

class ScreensFitTest : public velorin_test::PlayPanelTest, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override
    {
        PlayPanelTest::SetUp();
        const Device& device = GetParam();
        setDeviceProfile({ device.tablet, device.scale });
        // Pixels per point, as the window sets them: high-density art keeps
        // its size in points.
        director->setContentScaleFactor(device.scale);
        CCEGLView::sharedOpenGLView()->setFrameSize(device.tablet ? 1024 : 480, device.tablet ? 768 : 320);
        VisibleRect::forget();
        MainMenuSceneBase::resetProcessState();
        StartMenuLayerBase::registerClasses();
    }

    void TearDown() override
    {
        MainMenuSceneBase::resetProcessState();
        CClassFactory::purge();
        PlayPanelTest::TearDown();
        // With no scene left to draw again at the standard density.
        director->setContentScaleFactor(1.0f);
        CCEGLView::sharedOpenGLView()->setFrameSize(480, 320);
        VisibleRect::forget();
    }

    // A new main menu shown by the game's controller, its launch image gone.
    MainMenuScene* mainMenu()
    {
        if (!GameCtrlBase::sharedGameCtrl()) {
            QNGameController::setSharedGame(new GameCtrl());
        }
        auto* menu = new MainMenuScene();
        EXPECT_TRUE(menu->init(""));
        GameCtrlBase::sharedGameCtrl()->changeScene(menu);
        menu->release();
        director->mainLoop();
        seconds(1.5f);
        return menu;
    }

    static StartMenuLayerBase* startMenu(MainMenuScene* scene)
    {
        return dynamic_cast<StartMenuLayerBase*>(scene->getStartMenu());
    }

    // A start-menu button's tag as its tap dispatches it.
    void tap(MainMenuScene* scene, int tag)
    {
        CCNode* item = CCNode::create();
        item->setTag(tag);
        startMenu(scene)->onMenuItemClicked(item);
        seconds(1.5f);
    }

    // What takes touches on the screen now, as one panel.
    void expectFits(CCNode* root, const std::string& panel, velorin_test::FitAllowance allowed = {})
    {
        const std::vector<std::string> faults = velorin_test::misfits(root, panel, allowed);
        std::ostringstream text;
        for (const std::string& fault : faults) {
            text << "\n  " << fault;
        }
        EXPECT_TRUE(faults.empty()) << GetParam().name << ":" << text.str();
    }
};

TEST_P(ScreensFitTest, TheMainMenuAndItsPanelsFit)
{
    MainMenuScene* scene = mainMenu();
    ASSERT_NE(startMenu(scene), nullptr);
    expectFits(scene->getCCScene(), "start menu");
    tap(scene, 20);
    expectFits(scene->getCCScene(), "start menu, left side menu open");
    tap(scene, 21);
    expectFits(scene->getCCScene(), "start menu, right side menu open");

    const struct {
        int tag;
        const char* panel;
    } panels[] = { { 7, "options" }, { 6, "how to play" }, { 8, "promotion panel" } };
    for (const auto& panel : panels) {
        scene = mainMenu();
        tap(scene, panel.tag);
        expectFits(scene->getCCScene(), panel.panel);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreensFitTest,
    ::testing::Values(Device { "phone at scale 1", false, 1 }, Device { "phone at scale 2", false, 2 },
        Device { "tablet at scale 1", true, 1 }, Device { "tablet at scale 2", true, 2 }),
    [](const ::testing::TestParamInfo<Device>& info) {
        return std::string(info.param.tablet ? "Tablet" : "Phone") + std::to_string(static_cast<int>(info.param.scale));
    });

} // namespace
