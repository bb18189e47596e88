// The prize wheel's timed steps on the fixed clock: when the answer comes,
// how many 45 degree steps the wheel takes and when it stops, what it shows
// and plays, and when a long answer scrolls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/DeviceProfile.h"
#include "shell/ViewWidgets.h"
#include "shell/goodsshop/EBProductViewDelegate.h"
#include "shell/goodsshop/EBTurnPlateView.h"
#include "tests/shell/ShellScreen.h"

using namespace engine2d;

namespace {

// The shop's controller as the wheel sees it: what it was told.
struct WheelWatcher : EBProductViewDelegate {
    void showOnSaleEvents() override { }
    void showHistoryEvents() override { }
    void presentProductView() override { }
    void runLottery() override { ++draws; }
    void showTurnPlate(const std::string&) override { }
    void stopTurnPlate(const std::string&, bool) override { }
    void dismissTurnPlateView() override { }
    void beginAction() override { ++begun; }
    void endAction() override { ++ended; }
    int draws = 0;
    int begun = 0;
    int ended = 0;
};

class PrizeWheelTest : public velorin_test::ShellScreenTest {
protected:
    void SetUp() override
    {
        ShellScreenTest::SetUp();
        useBuiltBundle();
        wheel = EBTurnPlateView::create();
        ASSERT_NE(wheel, nullptr);
        wheel->setDelegate(&watcher);
        root()->addChild(wheel);
        wheel->onceInitlayer();
        wheel->popOut("此次抽奖需要花费100枚Zelt金币");
    }

    void TearDown() override
    {
        engine2d::setDeviceProfile({});
        ShellScreenTest::TearDown();
    }

    // Frames until the wheel stops (at most a minute); the frames run.
    int spinUntilStopped(int answerFrame, const std::string& answer, bool lucky)
    {
        int frame = 0;
        while (wheel->isSpinning() && frame < 3600) {
            if (frame == answerFrame) {
                wheel->prepareToStop(answer, lucky);
            }
            tick();
            ++frame;
        }
        return frame;
    }

    static std::string text(CCLabelTTF* label) { return label->getString(); }

    WheelWatcher watcher;
    EBTurnPlateView* wheel = nullptr;
};

} // namespace

TEST_F(PrizeWheelTest, TheAnswersArrivalDecidesTheStepsAndTheStop)
{
    struct Case {
        double answerAt; // seconds after beginAction
        int steps;
        double stopsAt;
    };
    // Within the first 5 s the answer waits for the fast spin to reach 5 s;
    // later, the slowdown starts with the next step.
    const std::vector<Case> cases = { { 1.0, 37, 8.55 }, { 4.95, 39, 8.75 }, { 10.05, 90, 13.85 } };
    for (const Case& c : cases) {
        const int restingAngle = wheel->angle() % 360;
        wheel->beginAction();
        EXPECT_EQ(text(wheel->resultLable()), "抽奖中......");
        EXPECT_FALSE(wheel->btnRun()->isEnabled());
        EXPECT_FALSE(wheel->btnCancel()->isEnabled());
        const int frames = spinUntilStopped(static_cast<int>(c.answerAt * 60), "很遗憾，本次抽奖没有获得物品", false);
        EXPECT_EQ(wheel->steps(), c.steps) << c.answerAt;
        EXPECT_EQ(wheel->angle() % 360, (restingAngle + 45 * c.steps) % 360) << c.answerAt;
        // It stops in the first frame at or after its last step's time.
        EXPECT_GE(frames, static_cast<int>(c.stopsAt * 60) - 1) << c.answerAt;
        EXPECT_LE(frames, static_cast<int>(c.stopsAt * 60) + 2) << c.answerAt;
        EXPECT_TRUE(wheel->btnRun()->isEnabled());
        EXPECT_TRUE(wheel->btnCancel()->isEnabled());
        EXPECT_EQ(std::string(wheel->hubPicture()), "button_b2b_go_01.png");
        EXPECT_EQ(text(ViewWidgets::caption(wheel->btnRun())), "再    来");
    }
    // Told once for each start and each stop.
    EXPECT_EQ(watcher.begun, 3);
    EXPECT_EQ(watcher.ended, 3);
}

TEST_F(PrizeWheelTest, TheDelaysShrinkToATenthThenGrowUntilTheWheelStops)
{
    wheel->beginAction();
    std::vector<float> delays;
    float last = wheel->waitTime();
    for (int frame = 0; frame < 60 * 20 && wheel->isSpinning(); ++frame) {
        if (frame == 60) {
            wheel->prepareToStop("恭喜您获得了 电影票!", true);
        }
        tick();
        // The stop puts the rest values back: not a delay.
        if (wheel->isSpinning() && wheel->waitTime() != last) {
            last = wheel->waitTime();
            delays.push_back(last);
        }
        if (frame == 30) {
            // The first step has started the run.
            EXPECT_EQ(std::string(wheel->hubPicture()), "button_b2b_go_02.png");
        }
    }
    ASSERT_GE(delays.size(), 18u);
    // 0.45 down to 0.1 in eight steps...
    EXPECT_NEAR(delays[0], 0.45f, 1e-5);
    EXPECT_NEAR(delays[7], 0.1f, 1e-5);
    // ...then ten steps of 0.05 up to 0.6, where it stops.
    EXPECT_NEAR(delays.back(), 0.6f, 1e-5);
    EXPECT_NEAR(delays[delays.size() - 10], 0.15f, 1e-5);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(text(wheel->resultLable()), "恭喜您获得了 电影票!");
}

TEST_F(PrizeWheelTest, AnAnswerLongerThanItsLabelScrollsAndANewDrawStopsIt)
{
    struct Case {
        std::string answer;
        bool tablet;
        bool scrolls;
    };
    // The label is 300 points wide: 15 points a character on a phone, 20 on
    // a tablet.
    const std::vector<Case> cases = {
        { "中", false, false },
        { std::string(20, 'x'), false, false },
        { std::string(21, 'x'), false, true },
        { std::string(15, 'x'), true, false },
        { std::string(16, 'x'), true, true },
    };
    for (const Case& c : cases) {
        engine2d::setDeviceProfile({ c.tablet, 1.0f });
        wheel->beginAction();
        spinUntilStopped(0, c.answer, false);
        EXPECT_TRUE(wheel->isShowingEnd());
        seconds(1.5);
        EXPECT_EQ(wheel->isTextRunning(), c.scrolls) << c.answer << " tablet " << c.tablet;
        if (c.scrolls) {
            // The first character has moved to the end, after ten blanks.
            const std::string shown = text(wheel->resultLable());
            EXPECT_EQ(shown.size(), c.answer.size() + 10);
            EXPECT_NE(shown, c.answer + "          ");
        } else {
            EXPECT_EQ(text(wheel->resultLable()), c.answer);
        }
    }
    // A new draw ends the scrolling.
    wheel->beginAction();
    EXPECT_FALSE(wheel->isShowingEnd());
    seconds(1.0);
    EXPECT_EQ(text(wheel->resultLable()), "抽奖中......");
}

TEST_F(PrizeWheelTest, TheDrawButtonAsksTheShopAndCloseSlidesTheWheelAway)
{
    wheel->retain();
    wheel->runPlate(nullptr);
    EXPECT_EQ(watcher.draws, 1);
    wheel->dismissTurnPlateView(nullptr);
    EXPECT_EQ(watcher.ended, 1);
    EXPECT_EQ(wheel->getParent(), root());
    seconds(0.3);
    EXPECT_EQ(wheel->getParent(), nullptr);
    wheel->release();
}
