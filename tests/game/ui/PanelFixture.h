// The side panels' world: the screen world on the bundle the build made, on
// a high-density phone, a shell that records the alerts and the requests it
// is handed, and a finger on the GL view (points with the origin at the
// bottom left).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/support/CClassFactory.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/Finger.h"

namespace velorin_test {

class RecordingPanelShell : public ShellPort {
public:
    void showAlert(const std::string& title, const std::string& message, const std::string& button) override
    {
        alerts.push_back(title + "|" + message + "|" + button);
    }
    void requestRedeem() override { ++redeems; }
    void userCenterRecoverUserData() override { ++recoveries; }

    std::vector<std::string> alerts;
    int redeems = 0, recoveries = 0;
};

class PanelTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
        // The settings outlive the test that first made them, on its own
        // bundle: their bundle tables are this bundle's again.
        GameSetting::sharedGameSetting()->loadBundleTables();
        savedDevice = engine2d::deviceProfile();
        engine2d::setDeviceProfile({ false, 2.0f });
        ShellPort::install(&shell);
    }

    void TearDown() override
    {
        ShellPort::install(nullptr);
        engine2d::CClassFactory::purge();
        ScreenTest::TearDown();
        engine2d::setDeviceProfile(savedDevice);
    }

    static void press(const engine2d::CCPoint& at) { finger::press(at); }
    static void drag(const engine2d::CCPoint& at) { finger::drag(at); }
    static void lift(const engine2d::CCPoint& at) { finger::lift(at); }
    static void tapAt(const engine2d::CCPoint& at) { finger::tap(at); }
    // A tap on the middle of the node.
    static void tap(engine2d::CCNode* node)
    {
        const engine2d::CCSize size = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine2d::CCPoint(size.width / 2, size.height / 2)));
    }

    engine2d::DeviceProfile savedDevice;
    RecordingPanelShell shell;
};

} // namespace velorin_test
