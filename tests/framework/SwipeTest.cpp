// Touches injected through the GL view reach the bound framework scene as
// the swipe control's four callbacks, in GL coordinates.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/QNSwipe.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/framework/RecordingScene.h"

using namespace engine2d;
using velorin_test::ControlRecordingScene;

namespace {

// Each test gets a fresh ControlRecordingScene installed as the game, so scene->log holds only
// that test's callbacks.
class SwipeTest : public velorin_test::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        scene = new ControlRecordingScene();
        ASSERT_TRUE(scene->init("swipe"));
        installGame(scene);
        // After installGame the fixture drops its creation reference, so scene stays valid only
        // while the installed game keeps it.
        scene->release();
    }

    // Calls one touch phase of the shared GL view through a member pointer; ids, xs and ys are
    // parallel arrays, and the count passed is ids.size().
    static void touch(void (CCEGLViewProtocol::*phase)(int, const int[], const float[], const float[]),
        std::vector<int> ids, std::vector<float> xs, std::vector<float> ys)
    {
        (CCEGLView::sharedOpenGLView()->*phase)(
            static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }

    ControlRecordingScene* scene = nullptr;
};

TEST_F(SwipeTest, TouchesBecomeTheFourCallbacksInGLCoordinates)
{
    // Binding enables the shared swipe with the scene as its delegate, which the next two lines
    // check.
    scene->bindDefaultControl();
    EXPECT_TRUE(QNSwipe::sharedSwipe()->isEnabled());
    EXPECT_EQ(QNSwipe::sharedSwipe()->getDelegate(), static_cast<QNControlDelegate*>(scene));

    // View points have y downwards: (240, 160) is the centre either way.
    touch(&CCEGLViewProtocol::handleTouchesBegin, { 0 }, { 240 }, { 160 });
    // With a view height of 320, GL y = 320 - view y. The move to (250, 150) is GL (250, 170),
    // reported as "moved 10,10" from the start point; the end repeats 250,170; a cancel at (12,
    // 298) arrives as "ended 12,22".
    touch(&CCEGLViewProtocol::handleTouchesMove, { 0 }, { 250 }, { 150 });
    touch(&CCEGLViewProtocol::handleTouchesEnd, { 0 }, { 250 }, { 150 });
    touch(&CCEGLViewProtocol::handleTouchesBegin, { 1 }, { 10 }, { 300 });
    touch(&CCEGLViewProtocol::handleTouchesCancel, { 1 }, { 12 }, { 298 });
    EXPECT_EQ(scene->log,
        (std::vector<std::string> { "began 240,160", "points {240.000000,160.000000}", "moved 10,10",
            "ended 250,170", "began 10,20", "points {10.000000,20.000000}", "ended 12,22" }));
}

TEST_F(SwipeTest, ASetOfThreeTouchesGivesOneBeganPointAndThreeStrings)
{
    scene->bindDefaultControl();
    // Flipping y gives GL points (10, 20), (20, 120) and (30, 220); the set produces one began,
    // one points line holding all three, and one ended: three log entries.
    touch(&CCEGLViewProtocol::handleTouchesBegin, { 0, 1, 2 }, { 10, 20, 30 }, { 300, 200, 100 });
    touch(&CCEGLViewProtocol::handleTouchesEnd, { 0, 1, 2 }, { 10, 20, 30 }, { 300, 200, 100 });
    ASSERT_EQ(scene->log.size(), 3u);
    const std::string& points = scene->log[1];
    for (const char* expected :
        { "{10.000000,20.000000}", "{20.000000,120.000000}", "{30.000000,220.000000}" }) {
        EXPECT_NE(points.find(expected), std::string::npos) << expected;
    }
    // The began point is the first touch of the set, the first string.
    const std::string began = scene->log[0].substr(std::string("began ").size());
    const std::string first = points.substr(std::string("points {").size());
    const std::string x = began.substr(0, began.find(','));
    // A match at position 0 from rfind means the first string of the points line starts with the
    // began point's x, "10.000000,".
    EXPECT_EQ(first.rfind(x + ".000000,", 0), 0u) << began << " / " << points;
}

TEST_F(SwipeTest, EnablingTwiceRegistersOnceAndNoDelegateMeansNoCallback)
{
    scene->bindDefaultControl();
    QNSwipe::sharedSwipe()->setEnabled(true);
    touch(&CCEGLViewProtocol::handleTouchesBegin, { 0 }, { 1 }, { 1 });
    // A begin gives two entries (began and points); a second registration from the repeated enable
    // would have made four.
    EXPECT_EQ(scene->log.size(), 2u);
    touch(&CCEGLViewProtocol::handleTouchesEnd, { 0 }, { 1 }, { 1 });

    QNSwipe::sharedSwipe()->setDelegate(nullptr);
    touch(&CCEGLViewProtocol::handleTouchesBegin, { 0 }, { 1 }, { 1 });
    touch(&CCEGLViewProtocol::handleTouchesEnd, { 0 }, { 1 }, { 1 });
    // With no delegate the begin and end log nothing, so the count stays at the three entries of
    // the first touch.
    EXPECT_EQ(scene->log.size(), 3u);

    scene->unbindControl();
    // Unbinding disables the swipe; even with the delegate set again, touches do not reach it.
    EXPECT_FALSE(QNSwipe::sharedSwipe()->isEnabled());
    QNSwipe::sharedSwipe()->setDelegate(scene);
    touch(&CCEGLViewProtocol::handleTouchesBegin, { 0 }, { 1 }, { 1 });
    EXPECT_EQ(scene->log.size(), 3u);
}

TEST_F(SwipeTest, TheSharedControlIsKeptForItsTypeAndOtherTypesAreReported)
{
    QNControl::setSharedControl(QNControl::kSwipe);
    QNSwipe* first = QNSwipe::sharedSwipe();
    // Asking again for the same type keeps the same swipe instance.
    QNControl::setSharedControl(QNControl::kSwipe);
    EXPECT_EQ(QNSwipe::sharedSwipe(), first);

    scene->bindDefaultControl();
    // A type other than kSwipe is reported, and the bound swipe is let go, so sharedSwipe
    // afterwards builds a fresh one, disabled and with no delegate.
    EXPECT_TRUE(QNControl::setSharedControl(2));
    EXPECT_TRUE(lastReportIs("setSharedControl"));
    // The released swipe left the dispatcher: touches reach nobody.
    touch(&CCEGLViewProtocol::handleTouchesBegin, { 0 }, { 1 }, { 1 });
    EXPECT_TRUE(scene->log.empty());
    QNSwipe* fresh = QNSwipe::sharedSwipe();
    EXPECT_FALSE(fresh->isEnabled());
    EXPECT_EQ(fresh->getDelegate(), nullptr);
}

} // namespace
