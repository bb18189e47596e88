/*
 * Checks that the shared accelerometer dispatcher sends each sample to the accelerometer's current
 * delegate. It turns x and y to match the interface orientation and passes z and the timestamp
 * through unchanged. Tilt records every sample it receives. The dispatcher is shared, so TearDown
 * clears the delegate to keep a later test from reaching a destroyed receiver.
 */
#include "engine2d/platform/AccelerometerDispatcher.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine2d/platform/CCAccelerometer.h"

using namespace engine2d;

namespace {

class Tilt : public CCAccelerometerDelegate {
public:
    void didAccelerate(CCAcceleration* acceleration) override { samples.push_back(*acceleration); }
    std::vector<CCAcceleration> samples;
};

class AccelerometerDispatcherTest : public ::testing::Test {
protected:
    void TearDown() override { accelerometer.setDelegate(nullptr); }

    AccelerometerDispatcher* dispatcher = AccelerometerDispatcher::sharedAccelerometerDispather();
    CCAccelerometer accelerometer;
    Tilt tilt;
};

TEST_F(AccelerometerDispatcherTest, AxesTurnWithTheInterfaceOrientation)
{
    struct Case {
        InterfaceOrientation orientation;
        double x, y;
    };
    // For the input (0.1, 0.2): portrait keeps (x, y), upside-down gives (−y, −x), landscape right
    // gives (−y, x) and landscape left gives (y, −x).
    const Case cases[] = {
        { kInterfaceOrientationPortrait, 0.1, 0.2 },
        { kInterfaceOrientationPortraitUpsideDown, -0.2, -0.1 },
        { kInterfaceOrientationLandscapeRight, -0.2, 0.1 },
        { kInterfaceOrientationLandscapeLeft, 0.2, -0.1 },
    };
    accelerometer.setDelegate(&tilt);
    for (const Case& c : cases) {
        dispatcher->didAccelerate(0.1, 0.2, -1.0, 7.5, c.orientation);
        ASSERT_FALSE(tilt.samples.empty());
        const CCAcceleration& seen = tilt.samples.back();
        EXPECT_DOUBLE_EQ(seen.x, c.x) << c.orientation;
        EXPECT_DOUBLE_EQ(seen.y, c.y) << c.orientation;
        EXPECT_DOUBLE_EQ(seen.z, -1.0);
        EXPECT_DOUBLE_EQ(seen.timestamp, 7.5);
    }
    EXPECT_EQ(tilt.samples.size(), 4u);
}

TEST_F(AccelerometerDispatcherTest, OnlyTheCurrentReceiverHearsSamples)
{
    Tilt earlier;
    accelerometer.setDelegate(&earlier);
    // Setting a new delegate replaces the earlier one rather than adding a second receiver.
    accelerometer.setDelegate(&tilt);
    dispatcher->didAccelerate(0, 0, -1, 0, kInterfaceOrientationLandscapeRight);
    accelerometer.setDelegate(nullptr);
    // With no delegate, this sample reaches no one, so tilt keeps only the first sample.
    dispatcher->didAccelerate(0, 0, -1, 1, kInterfaceOrientationLandscapeRight);
    EXPECT_TRUE(earlier.samples.empty());
    EXPECT_EQ(tilt.samples.size(), 1u);
}

} // namespace
