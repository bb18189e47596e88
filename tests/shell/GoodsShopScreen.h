// The goods shop's world: the shell's screen world with the views over the
// GL view, the application's root view controller, the game server's
// business module on a loopback server, a shell port that records its
// alerts and toasts, and no desktop (pages and mail are logged and written
// to the outbox).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ports/ShellPort.h"
#include "shell/CCDirectorAddition.h"
#include "shell/CCRootViewController.h"
#include "shell/GLViewSubviews.h"
#include "shell/RemindIndicator.h"
#include "shell/RootViewControllerBase.h"
#include "shell/goodsshop/EBProductView.h"
#include "shell/goodsshop/EBProductViewController.h"
#include "tests/shell/ShellScreen.h"
#include "tests/support/Frames.h"
#include "tests/support/GoodsShopEndpoints.h"
#include "tests/support/TestServer.h"

namespace velorin_test {

// The shell's alerts as the shop shows them.
class AlertShell : public ShellPort {
public:
    void showAlert(const std::string& /*title*/, const std::string& message, const std::string& button) override
    {
        alerts.push_back(message + "|" + button);
    }
    std::string getLocalizedString(const std::string& key) override { return "«" + key + "»"; }
    std::vector<std::string> alerts;
};

class GoodsShopScreenTest : public ShellScreenTest {
protected:
    void SetUp() override
    {
        ShellScreenTest::SetUp();
        useBuiltBundle();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
            if (const char* value = std::getenv(name)) {
                m_savedDisplays.emplace_back(name, value);
                unsetenv(name);
            }
        }
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        ShellPort::install(&shell);
        holder = std::make_unique<CCRootViewController>();
        rootController = holder->viewController();
    }

    void TearDown() override
    {
        holder.reset();
        GLViewSubviews::purge();
        engine2d::MainThreadQueue::drain();
        engine2d::CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
        ShellPort::install(nullptr);
        unsetenv("VELORIN_SETTING_GameServer");
        for (const auto& [name, value] : m_savedDisplays) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        ShellScreenTest::TearDown();
    }

    static bool gameTouchesOn()
    {
        return engine2d::CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents();
    }

    // A tap on a node's middle, through the GL view.
    static void tapNode(engine2d::CCNode* node)
    {
        const engine2d::CCSize size = node->getContentSize();
        tap(node->convertToWorldSpace(engine2d::CCPoint(size.width / 2, size.height / 2)));
    }

    // A drag through the GL view from one point of the scene to another.
    static void drag(const engine2d::CCPoint& from, const engine2d::CCPoint& to)
    {
        int id = 0;
        engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
        float x = from.x;
        float y = kHeight - from.y;
        view->handleTouchesBegin(1, &id, &x, &y);
        for (int step = 1; step <= 4; ++step) {
            x = from.x + (to.x - from.x) * static_cast<float>(step) / 4;
            y = kHeight - (from.y + (to.y - from.y) * static_cast<float>(step) / 4);
            view->handleTouchesMove(1, &id, &x, &y);
        }
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    // Opens the shop as the start menu does and waits for the slide and
    // the offers.
    EBProductViewController* openShop()
    {
        rootController->showEBViewController();
        EBProductViewController* shop = rootController->ebProductViewController();
        if (!shop) {
            return nullptr;
        }
        seconds(0.35);
        answeredUntil([&] { return !shop->productionView()->isSpinning(); });
        return shop;
    }

    // Makes the outbox impossible: a plain file stands where it would go,
    // and the mail of a ticket goes through the e-mail form.
    static void blockOutbox()
    {
        const std::string documents = engine2d::AppFolders::documents();
        std::filesystem::create_directories(documents);
        std::ofstream(documents + "/Outbox") << "not a folder";
    }

    // Frames of the fixed clock, with the server's answers delivered, until
    // the condition holds (false after five seconds of waiting).
    bool answeredUntil(const std::function<bool()>& done)
    {
        return runFramesUntil([&] {
            tick();
            return done();
        });
    }

    // The running scene with the views over the GL view on top; saved as a
    // PNG when snapshots are asked for.
    void drawWithSubviews(const std::string& snapshotName)
    {
        draw(root());
        GLViewSubviews::shared()->view()->visit();
        if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
            gl.savePng(std::string(folder) + "/" + snapshotName + ".png");
        }
    }

    // The toast's text while it is on the running scene; none otherwise.
    std::optional<std::string> toastText() const
    {
        std::optional<std::string> text;
        engine2d::forEachChild(root()->getChildren(), [&](engine2d::CCNode* child) {
            if (auto* toast = dynamic_cast<RemindIndicator*>(child)) {
                text = toast->getIndicatorLabel()->getString();
            }
        });
        return text;
    }

    TestServer server;
    GoodsShopEndpoints business { server };
    AlertShell shell;
    std::unique_ptr<CCRootViewController> holder;
    RootViewControllerBase* rootController = nullptr;

private:
    std::vector<std::pair<std::string, std::string>> m_savedDisplays;
};

} // namespace velorin_test
