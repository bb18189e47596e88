/*
 * Tests CCEGLViewProtocol's touch bookkeeping and its design-resolution math. The GLViewTouches
 * fixture turns lists of (identity, x, y) into the parallel arrays that the handleTouches entry
 * points take and sends them to a PlainView. A TouchRecorder delegate then records each delivered
 * event with its phase and the slot ids of its touches. Identities map to at most five slots,
 * lowest free slot first, and the fixture cancels every identity it sent once a test ends. The
 * design tests check scale factor, viewport, visible rect and the GL viewport and scissor boxes in
 * a headless context.
 */
#include "engine2d/platform/CCEGLViewProtocol.h"

#include "engine2d/CCDirector.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TouchRecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace engine2d;
using velorin_test::TouchRecorder;

namespace {

// The neutral half on its own, so that each test starts from a fresh view.
class PlainView : public CCEGLViewProtocol {
public:
    // Empty platform calls, so only the base class's own logic is exercised.
    void end() override { }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { }
    void setIMEKeyboardState(bool) override { }
};

// Keeps the first touch that begins, to see when the view lets go of it.
class KeepingRecorder : public TouchRecorder {
public:
    // Balances the retain taken in touchesBegan.
    ~KeepingRecorder() override
    {
        if (kept) {
            kept->release();
        }
    }
    void touchesBegan(CCSet* touches, void* event) override
    {
        // Only the first touch of the first non-empty begin is kept. The retain keeps it alive
        // after the view lets go, so its count can still be read.
        if (!kept && touches->count() > 0) {
            kept = static_cast<CCTouch*>(*touches->begin());
            kept->retain();
        }
        TouchRecorder::touchesBegan(touches, event);
    }

    CCTouch* kept = nullptr;
};

// One finger as the platform reports it, before any design-resolution mapping.
struct Raw {
    int identity;
    float x, y;
};

using Entry = void (CCEGLViewProtocol::*)(int, const int[], const float[], const float[]);

class GLViewTouches : public ::testing::Test {
protected:
    // The recorder is the delegate from construction on, so every send in a test is recorded.
    GLViewTouches() { view.setTouchDelegate(&recorder); }

    // The registry of touches is the process's: leave no touch down.
    ~GLViewTouches() override
    {
        // Cancelling an identity that is not down just delivers an empty cancelled event, so
        // sending every used identity does no harm.
        for (int identity : used) {
            send(&CCEGLViewProtocol::handleTouchesCancel, { { identity, 0, 0 } });
        }
    }

    // Fills the three arrays in the same order, one entry per Raw. Every identity goes into used,
    // even ones the view rejected, so the destructor also cancels them.
    void send(Entry entry, std::vector<Raw> raws)
    {
        std::vector<int> ids;
        std::vector<float> xs, ys;
        for (const Raw& raw : raws) {
            ids.push_back(raw.identity);
            xs.push_back(raw.x);
            ys.push_back(raw.y);
            used.insert(raw.identity);
        }
        (view.*entry)(static_cast<int>(raws.size()), ids.data(), xs.data(), ys.data());
    }
    void begin(std::vector<Raw> raws) { send(&CCEGLViewProtocol::handleTouchesBegin, std::move(raws)); }
    void move(std::vector<Raw> raws) { send(&CCEGLViewProtocol::handleTouchesMove, std::move(raws)); }
    void end(std::vector<Raw> raws) { send(&CCEGLViewProtocol::handleTouchesEnd, std::move(raws)); }

    // Needs at least one recorded event; on an empty list, back() is undefined.
    const TouchRecorder::Event& last() const { return recorder.events.back(); }

    PlainView view;
    TouchRecorder recorder;
    std::set<int> used;
};

} // namespace

TEST_F(GLViewTouches, FingersTakeTheLowestFreeSlots)
{
    // Identity 100 takes slot 0 and 200 takes slot 1; the ids are slots, not identities.
    begin({ { 100, 10, 20 }, { 200, 30, 40 } });
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(last().phase, "began");
    EXPECT_EQ(last().ids(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(last().touches[1].x, 30);
    EXPECT_EQ(last().touches[1].y, 40);

    // Slot 0 comes free and goes to the next finger; slot 1 stays put.
    end({ { 100, 11, 21 } });
    EXPECT_EQ(last().phase, "ended");
    EXPECT_EQ(last().ids(), (std::vector<int> { 0 }));
    // Identity 300 gets slot 0, freed by 100, and not slot 2.
    begin({ { 300, 50, 60 } });
    EXPECT_EQ(last().ids(), (std::vector<int> { 0 }));
    move({ { 200, 31, 41 }, { 300, 51, 61 } });
    EXPECT_EQ(last().phase, "moved");
    EXPECT_EQ(last().ids(), (std::vector<int> { 0, 1 }));
}

TEST_F(GLViewTouches, SixthTouchIsDropped)
{
    for (int finger = 1; finger <= 5; ++finger) {
        begin({ { finger, float(finger), 0 } });
    }
    ASSERT_EQ(recorder.events.size(), 5u);

    // With all five slots taken, the begin delivers no event at all.
    begin({ { 6, 60, 0 } });
    EXPECT_EQ(recorder.events.size(), 5u);

    // The five go on as before; the sixth never was down.
    move({ { 1, 1, 1 }, { 2, 2, 1 }, { 3, 3, 1 }, { 4, 4, 1 }, { 5, 5, 1 } });
    EXPECT_EQ(last().ids(), (std::vector<int> { 0, 1, 2, 3, 4 }));
    // Ending an identity that was never down still delivers an ended event, with no touches in it.
    end({ { 6, 60, 0 } });
    EXPECT_EQ(last().phase, "ended");
    EXPECT_TRUE(last().touches.empty());
    end({ { 1, 1, 1 }, { 2, 2, 1 }, { 3, 3, 1 }, { 4, 4, 1 }, { 5, 5, 1 } });
    EXPECT_EQ(last().ids(), (std::vector<int> { 0, 1, 2, 3, 4 }));

    // Once all five ended, identity 6 gets slot 0.
    begin({ { 6, 60, 0 } });
    EXPECT_EQ(last().phase, "began");
    EXPECT_EQ(last().ids(), (std::vector<int> { 0 }));
}

TEST_F(GLViewTouches, EventRunningOutOfSlotsKeepsWhatItRegistered)
{
    begin({ { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 4, 0, 0 } });
    size_t events = recorder.events.size();
    // Identity 5 takes slot 4 and 6 finds none, so no began event comes. Identity 5 stays
    // registered, as the move in slot 4 shows.
    begin({ { 5, 0, 0 }, { 6, 0, 0 } });
    EXPECT_EQ(recorder.events.size(), events);
    move({ { 5, 7, 8 } });
    EXPECT_EQ(last().ids(), (std::vector<int> { 4 }));
}

TEST_F(GLViewTouches, IdentityAlreadyDownIsSkipped)
{
    begin({ { 1, 0, 0 } });
    // Identity 1 is already down and is left out, so only identity 2 appears, in slot 1 at x 9.
    begin({ { 1, 5, 5 }, { 2, 9, 9 } });
    EXPECT_EQ(last().ids(), (std::vector<int> { 1 }));
    EXPECT_EQ(last().touches[0].x, 9);
}

TEST_F(GLViewTouches, UnknownIdentities)
{
    begin({ { 1, 0, 0 }, { 2, 0, 0 } });
    size_t events = recorder.events.size();

    // A move naming a touch that is not down is dropped whole.
    move({ { 1, 5, 5 }, { 99, 5, 5 } });
    EXPECT_EQ(recorder.events.size(), events);

    // An end reports the touches before the first unknown one; the rest stay down.
    end({ { 1, 6, 6 }, { 99, 0, 0 }, { 2, 0, 0 } });
    EXPECT_EQ(last().phase, "ended");
    EXPECT_EQ(last().ids(), (std::vector<int> { 0 }));
    // Identity 2 came after the unknown one, so it is still down in slot 1.
    move({ { 2, 3, 3 } });
    EXPECT_EQ(last().ids(), (std::vector<int> { 1 }));

    // Empty ends and cancels are delivered; empty begins and moves are not.
    events = recorder.events.size();
    begin({});
    move({});
    EXPECT_EQ(recorder.events.size(), events);
    end({});
    // Identity 42 was never down, so this gives an empty cancelled event.
    send(&CCEGLViewProtocol::handleTouchesCancel, { { 42, 0, 0 } });
    ASSERT_EQ(recorder.events.size(), events + 2);
    EXPECT_EQ(recorder.events[events].phase, "ended");
    EXPECT_EQ(last().phase, "cancelled");
    EXPECT_TRUE(last().touches.empty());
}

TEST_F(GLViewTouches, AFingerMovedTwiceInOneEventEndsWithNothingLeft)
{
    // The events of the touch script
    // "0 began 2 1 1 / 0 moved 2 1 1 / 0 moved 2 1 1 / 0.01 cancelled 2 1 1":
    // lines of one time and phase make one event.
    KeepingRecorder keeper;
    // The fixture's recorder is swapped for one that keeps the first touch.
    view.setTouchDelegate(&keeper);
    begin({ { 2, 1, 1 } });
    ASSERT_NE(keeper.kept, nullptr);
    // The same identity twice in one move yields one touch, in slot 0.
    move({ { 2, 1, 1 }, { 2, 1, 1 } });
    ASSERT_EQ(keeper.events.size(), 2u);
    EXPECT_EQ(keeper.events[1].ids(), (std::vector<int> { 0 }));
    send(&CCEGLViewProtocol::handleTouchesCancel, { { 2, 1, 1 } });
    EXPECT_EQ(keeper.events.back().ids(), (std::vector<int> { 0 }));
    // A count of 1 shows the view released every reference it held to the touch.
    EXPECT_EQ(keeper.kept->retainCount(), 1u) << "the test's own reference is the only one left";
    // keeper dies at the end of this body, before the fixture's destructor sends its cancels. The
    // view must point back at recorder before then.
    view.setTouchDelegate(&recorder);
}

TEST_F(GLViewTouches, TouchesRememberTheirPreviousPoint)
{
    begin({ { 1, 10, 20 } });
    move({ { 1, 15, 25 } });
    EXPECT_EQ(last().touches[0].x, 15);
    // The previous point is the position from the event before.
    EXPECT_EQ(last().touches[0].previousX, 10);
    EXPECT_EQ(last().touches[0].previousY, 20);
    end({ { 1, 16, 26 } });
    EXPECT_EQ(last().touches[0].x, 16);
    EXPECT_EQ(last().touches[0].previousX, 15);
}

TEST_F(GLViewTouches, DesignResolutionMapsTouchesIntoIt)
{
    // Scale is max(1024/480, 768/320) = 2.4 and the viewport is x -64, 1152 wide. So (176, 240)
    // maps to ((176+64)/2.4, 240/2.4) = (100, 100).
    view.setFrameSize(1024, 768);
    view.setDesignResolutionSize(480, 320);
    begin({ { 1, 176, 240 } });
    EXPECT_FLOAT_EQ(last().touches[0].x, 100);
    EXPECT_FLOAT_EQ(last().touches[0].y, 100);
}

TEST(GLViewDesign, ResolutionCoversTheFrame)
{
    struct Case {
        float frameW, frameH, designW, designH;
        float scale;
        CCRect viewport;
    } cases[] = {
        { 1024, 768, 480, 320, 2.4f, CCRect(-64, 0, 1152, 768) },
        { 480, 320, 480, 320, 1.0f, CCRect(0, 0, 480, 320) },
        { 960, 640, 1024, 768, 0.9375f, CCRect(0, -40, 960, 720) },
    };
    // Scale is the larger of the two frame-to-design ratios, so the design covers the frame and is
    // cropped. In the third case, max(0.9375, 0.833) gives 1024x768 × 0.9375 = 960x720, centred at
    // y (640-720)/2 = -40.
    for (const Case& c : cases) {
        PlainView view;
        view.setFrameSize(c.frameW, c.frameH);
        view.setDesignResolutionSize(c.designW, c.designH);
        SCOPED_TRACE(c.designW);
        EXPECT_FLOAT_EQ(view.getContentScaleFactor(), c.scale);
        EXPECT_TRUE(view.getViewPortRect().equals(c.viewport)) << stringFromCCRect(view.getViewPortRect());
        EXPECT_TRUE(view.getSize().equals(CCSize(c.designW, c.designH)));
    }
}

TEST(GLViewDesign, ZeroSideChangesNothing)
{
    PlainView view;
    view.setFrameSize(1024, 768);
    // A zero width or height is ignored, so the frame stays the size, with scale 1.
    view.setDesignResolutionSize(0, 320);
    view.setDesignResolutionSize(480, 0);
    EXPECT_FLOAT_EQ(view.getContentScaleFactor(), 1.0f);
    EXPECT_TRUE(view.getViewPortRect().equals(CCRect(0, 0, 1024, 768)));
    EXPECT_TRUE(view.getSize().equals(CCSize(1024, 768)));
}

TEST(GLViewDesign, VisibleRectIsTheFrameInDesignPoints)
{
    PlainView view;
    view.setFrameSize(1024, 768);
    EXPECT_TRUE(view.getVisibleRect().equals(CCRect(0, 0, 1024, 768)));
    view.setDesignResolutionSize(480, 320);
    CCRect visible = view.getVisibleRect();
    // The -64 crop becomes 64/2.4 design points of left margin, and the 1024-pixel width becomes
    // 1024/2.4 points.
    EXPECT_FLOAT_EQ(visible.origin.x, 64 / 2.4f);
    EXPECT_FLOAT_EQ(visible.origin.y, 0);
    EXPECT_FLOAT_EQ(visible.size.width, 1024 / 2.4f);
    EXPECT_FLOAT_EQ(visible.size.height, 320);
}

TEST(GLViewName, KeepsFortyNineBytes)
{
    PlainView view;
    // Empty and null names leave the current name. Longer names are cut to 49 bytes.
    EXPECT_STREQ(view.getViewName(), "Engine2D Game");
    view.setViewName("");
    view.setViewName(nullptr);
    EXPECT_STREQ(view.getViewName(), "Engine2D Game");
    view.setViewName("Velorin");
    EXPECT_STREQ(view.getViewName(), "Velorin");
    std::string longName(70, 'n');
    view.setViewName(longName.c_str());
    EXPECT_EQ(std::string(view.getViewName()), std::string(49, 'n'));
}

namespace {

std::vector<int> glBox(GLenum which)
{
    // Zeroed so that a failed query reads as an all-zero box.
    GLint box[4] = {};
    glGetIntegerv(which, box);
    return { box[0], box[1], box[2], box[3] };
}

} // namespace

TEST(GLViewViewport, PointsBecomeFramebufferPixels)
{
    velorin_test::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.ok());
    CCDirector* director = CCDirector::sharedDirector();
    // The director's scale must be 1 so that points equal pixels here.
    ASSERT_EQ(director->getContentScaleFactor(), 1.0f);

    PlainView view;
    view.setFrameSize(64, 64);
    view.setViewPortInPoints(1, 2, 30.9f, 40);
    // 30.9 becomes 30, so fractions are dropped rather than rounded.
    EXPECT_EQ(glBox(GL_VIEWPORT), (std::vector<int> { 1, 2, 30, 40 }));
    view.setScissorInPoints(3, 4, 5, 6);
    EXPECT_EQ(glBox(GL_SCISSOR_BOX), (std::vector<int> { 3, 4, 5, 6 }));

    // A design resolution scales by its factor and shifts by the viewport.
    view.setDesignResolutionSize(32, 16);
    // 32x16 in a 64x64 frame gives scale max(2, 4) = 4, so the viewport is 128 wide at x
    // (64-128)/2 = -32.
    ASSERT_TRUE(view.getViewPortRect().equals(CCRect(-32, 0, 128, 64)));
    view.setViewPortInPoints(1, 2, 3.7f, 4);
    // x = 1×4-32 = -28, y = 2×4 = 8, width = 3.7×4 = 14.8 → 14, height = 16.
    EXPECT_EQ(glBox(GL_VIEWPORT), (std::vector<int> { -28, 8, 14, 16 }));
    view.setScissorInPoints(1, 2, 3.7f, 4);
    EXPECT_EQ(glBox(GL_SCISSOR_BOX), (std::vector<int> { -28, 8, 14, 16 }));
}

TEST(GLViewViewport, DesignResolutionWantsContentScaleOne)
{
    velorin_test::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.ok());
    CCDirector* director = CCDirector::sharedDirector();
    director->setContentScaleFactor(2.0f);

    PlainView view;
    view.setFrameSize(64, 64);
    view.setViewPortInPoints(1, 2, 3, 4);
    // Without a design resolution, the director's scale of 2 doubles each value.
    EXPECT_EQ(glBox(GL_VIEWPORT), (std::vector<int> { 2, 4, 6, 8 }));

    view.setDesignResolutionSize(32, 32);
    velorin_test::AssertCounter asserts;
    view.setViewPortInPoints(2, 2, 4, 4);
    EXPECT_EQ(glBox(GL_VIEWPORT), (std::vector<int> { 2, 2, 4, 4 }));
    view.getSize();
    // Both calls report a failed assertion while a design resolution meets a director scale other
    // than 1.
    EXPECT_EQ(asserts.functions(), (std::vector<std::string> { "setViewPortInPoints", "getSize" }));

    // The director is shared, so its scale is put back for later tests.
    director->setContentScaleFactor(1.0f);
}
