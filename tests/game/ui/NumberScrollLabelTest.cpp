// The rolling counter on the fixed clock: the steps of a roll, the way its
// digits slide, its place count, a missing digit image, and its clipping,
// read back in the middle of a roll.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "game/ui/JackPot.h"
#include "game/ui/NumberScrollLabel.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::box;
using velorin_test::Rgba;
using velorin_test::wh;
using velorin_test::xy;

namespace {

// Each digit gets its own colour, so a pixel read tells which digit is drawn there. Digit 0 is
// (20, 200, 100) and digit 1 is (40, 185, 110). For digits 0 to 9, every channel stays between 20
// and 200.
Rgba digitColour(int digit) { return Rgba(20 + 20 * digit, 200 - 15 * digit, 100 + 10 * digit, 255); }

// The counter's inside, for the checks.
class ProbeCounter : public NumberScrollLabel {
public:
    int current() const { return m_current.intValue(); }
    int target() const { return m_target.intValue(); }
    int step() const { return m_step; }
    // Being at rest needs both the held value at the target and the base's own rest check. So a
    // roll whose value has arrived while its digits still slide does not count.
    bool atRest() const { return current() == target() && isAtRest(); }
    // Index 0 is the ones place, since shown() reads the places from the last index down.
    CCLabelAtlas* place(int i) const { return m_digits[static_cast<size_t>(i)]; }
    size_t places() const { return m_digits.size(); }
    // Highest place first, as it reads.
    std::string shown() const
    {
        std::string text;
        // The post-decrement test visits size-1 down to 0 and ends at once when there are no
        // places, so the unsigned index never wraps.
        for (size_t i = m_digits.size(); i-- > 0;) {
            text += m_digits[i]->getString();
        }
        return text;
    }
    // Half a cell height: 10 for the 20-point cells the setup draws.
    float rowMiddle() const { return m_digitSize.height * 0.5f; }
};

class NumberScrollLabelTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Ten 13 x 20 cells, each digit its own colour.
        writePicture("ui_text_01.png", 130, 20, [](int x, int) { return digitColour(x / 13); });
        writePicture("ui_shop_num_02.png", 70, 10, [](int x, int) { return digitColour(x / 7); });
    }

    // A counter of the places that starts from the player's coins.
    ProbeCounter* counter(int coins, int places)
    {
        PlayerActorBase::sharedPlayerActor()->money() = coins;
        auto* made = new ProbeCounter();
        EXPECT_TRUE(made->init());
        made->setDigitCount(places);
        screen()->addChild(made);
        // Once added, the screen holds the counter, so dropping the creation reference leaves the
        // returned pointer valid while it stays on the screen.
        made->release();
        return made;
    }

    // Frames until the roll is over; the shown value after each frame that
    // changed it.
    std::vector<int> roll(ProbeCounter* counter, int limit = 400)
    {
        std::vector<int> values;
        // The frame limit stops a roll that never settles from hanging the test. Only frames that
        // changed the value are recorded, so the vector's length is the number of steps.
        for (int frame = 0; frame < limit && !counter->atRest(); ++frame) {
            const int before = counter->current();
            tick();
            if (counter->current() != before) {
                values.push_back(counter->current());
            }
        }
        return values;
    }
};

TEST_F(NumberScrollLabelTest, ARollStepsToTheNewNumber)
{
    struct Case {
        int from, to, places;
        int step;
        size_t steps;
        const char* shown;
    } cases[] = {
        { 0, 1, 3, 1, 1, "001" },
        { 0, 1000, 4, 16, 63, "1000" },
        { 1000, 990, 4, -1, 10, "0990" },
        { 5, 150, 2, 2, 73, "50" },
        { 20, -5, 2, -1, 20, "00" },
        { 123456, 0, 6, -2057, 61, "000000" },
    };
    // Traces: 0 to 1000 by 16 takes 62 full steps to 992, then a last step of 8, for 63 in all. 5
    // to 150 by 2 takes 72 steps to 149 and one of 1, for 73, and two places read it as 50. 123456
    // to 0 by -2057 takes 60 steps down to 36 and one more, for 61.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        ProbeCounter* rolling = counter(c.from, c.places);
        rolling->setNumber(c.to);
        EXPECT_EQ(rolling->step(), c.step);
        const std::vector<int> values = roll(rolling);
        ASSERT_EQ(values.size(), c.steps);
        int previous = c.from;
        for (size_t i = 0; i < values.size(); ++i) {
            const int change = values[i] - previous;
            if (i + 1 < values.size()) {
                EXPECT_EQ(change, c.step) << "step " << i;
            } else {
                // Only the last step may be shorter, so the roll lands on the target.
                EXPECT_LE(std::abs(change), std::abs(c.step)) << "the last step stops at the number";
            }
            previous = values[i];
        }
        // A negative target ends at 0: 20 to -5 takes 20 steps of -1 and reads 00.
        EXPECT_EQ(rolling->current(), std::max(c.to, 0));
        EXPECT_TRUE(rolling->atRest());
        EXPECT_EQ(rolling->shown(), c.shown);
        // One more frame lets the digits that rolled out be removed, leaving one child per place.
        tick();
        EXPECT_EQ(rolling->getChildren()->count(), static_cast<unsigned>(c.places))
            << "the old digits are gone";
        rolling->removeFromParentAndCleanup(true);
    }
}

TEST_F(NumberScrollLabelTest, DigitsSlideDownCountingUpAndUpCountingDown)
{
    struct Case {
        int from, to;
        bool up;
    } cases[] = {
        { 0, 1, true },
        { 10, 9, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        ProbeCounter* rolling = counter(c.from, 2);
        CCLabelAtlas* outgoing = rolling->place(0);
        rolling->setNumber(c.to);
        // After one frame the value has already changed by the whole step of 1, while the new ones
        // digit has only begun to slide in.
        tick();
        ASSERT_EQ(rolling->current(), c.to);
        CCLabelAtlas* incoming = rolling->place(0);
        ASSERT_NE(incoming, outgoing);
        const float middle = rolling->rowMiddle();
        EXPECT_EQ(incoming->getPosition().y > middle, c.up) << "comes in from above counting up";
        seconds(0.5);
        EXPECT_EQ(outgoing->getPosition().y < middle, c.up) << "half way out, downward counting up";
        EXPECT_NEAR(std::abs(incoming->getPosition().y - middle), 10, 1.0)
            << "half way in after half a second";
        seconds(0.55);
        EXPECT_TRUE(rolling->atRest()) << "a change of 1 rolls for a second";
        EXPECT_EQ(outgoing->getParent(), nullptr);
        rolling->removeFromParentAndCleanup(true);
    }
}

TEST_F(NumberScrollLabelTest, TheNumberAlreadyAimedAtChangesNothing)
{
    ProbeCounter* rolling = counter(42, 3);
    rolling->setNumber(42);
    // Aiming at the value already held gives a step of 0, so no new digits are made and the three
    // places stay the only children.
    EXPECT_EQ(rolling->step(), 0);
    frames(5);
    EXPECT_EQ(rolling->shown(), "042");
    EXPECT_EQ(rolling->getChildren()->count(), 3u);
}

TEST_F(NumberScrollLabelTest, PlaceCountsPastAnIntAreRefused)
{
    // 2147483647, the largest int, fills exactly ten places. Eleven is more places than an int can
    // fill, and zero or negative counts leave nothing to show. Each refused count writes one
    // report line and keeps the ten places.
    ProbeCounter* rolling = counter(2147483647, 10);
    EXPECT_EQ(rolling->shown(), "2147483647");
    for (int refused : { 11, 0, -1 }) {
        velorin_test::ReportLog log;
        rolling->setDigitCount(refused);
        EXPECT_EQ(log.lines().size(), 1u) << refused << log.text();
        EXPECT_EQ(rolling->places(), 10u);
    }
}

TEST_F(NumberScrollLabelTest, AMissingDigitImageLeavesAnEmptyRow)
{
    velorin_test::ReportLog log;
    auto* rolling = new ProbeCounter();
    // Init succeeds without the image, and no places are ever built, yet the held value still
    // rolls to 30.
    ASSERT_TRUE(rolling->initWithImage("absent.png", CCSize(10, 10), 7, 10));
    screen()->addChild(rolling);
    rolling->release();
    rolling->setDigitCount(3);
    EXPECT_EQ(rolling->places(), 0u);
    rolling->setNumber(30);
    roll(rolling);
    EXPECT_EQ(rolling->current(), 30);
    draw(root());
    EXPECT_EQ(log.lines().size(), 2u) << "one line for each row built: " << log.text();
}

TEST_F(NumberScrollLabelTest, ReadBackMidRollIsClippedToTheRow)
{
    ProbeCounter* rolling = counter(0, 3);
    rolling->setDigitSize(CCSize(13, 20));
    rolling->setPosition(CCPoint(100, 100));
    rolling->setNumber(1);
    seconds(0.5);
    draw(root());
    // The clip sits at the counter's position (100, 100). It is 3 places of 13 = 39 wide and one
    // 20-point cell high. The ones place is the rightmost cell, x 126 to 139; the tens span 113 to
    // 126 and the hundreds 100 to 113.
    EXPECT_EQ(box(rolling->getClipRect()), box(CCRect(100, 100, 39, 20)));
    // The ones place, x 126 to 139: the old 0 leaving through the bottom of
    // the row, the new 1 coming in from its top, nothing outside the row.
    EXPECT_EQ(gl.pixel(132, 103), digitColour(0));
    EXPECT_EQ(gl.pixel(132, 117), digitColour(1));
    // The row spans y 100 to 120, so 125 lies above it and 95 below it. Both points must read as
    // the black background.
    EXPECT_EQ(gl.pixel(132, 125), Rgba(0, 0, 0, 255)) << "the new digit above the row is cut";
    EXPECT_EQ(gl.pixel(132, 95), Rgba(0, 0, 0, 255)) << "the old digit below the row is cut";
    // The other places at rest.
    EXPECT_EQ(gl.pixel(106, 110), digitColour(0));
    EXPECT_EQ(gl.pixel(119, 110), digitColour(0));
}

TEST_F(NumberScrollLabelTest, TheJackpotRollsUpFromZero)
{
    // The player holds 777 coins, yet the jackpot first shows 00000, so its counter rolls from
    // zero rather than from the coins.
    PlayerActorBase::sharedPlayerActor()->money() = 777;
    auto* jackpot = new JackPot();
    ASSERT_TRUE(jackpot->init(1234));
    screen()->addChild(jackpot);
    jackpot->release();
    NumberScrollLabel* counter = jackpot->getCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(xy(counter->getPosition()), xy(CCPoint(239, 237)));
    // The digits as they read, left to right, once at rest.
    auto shown = [counter] {
        std::vector<std::pair<float, std::string>> digits;
        CCArray* children = counter->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* label = static_cast<CCLabelAtlas*>(children->objectAtIndex(i));
            digits.emplace_back(label->getPosition().x, label->getString());
        }
        // Sorting by x reads the digits left to right, whatever their order among the children.
        std::sort(digits.begin(), digits.end());
        std::string text;
        for (const auto& digit : digits) {
            text += digit.second;
        }
        return text;
    };
    EXPECT_EQ(shown(), "00000");
    // Four seconds let the five places roll from 0 to 1234.
    seconds(4);
    EXPECT_EQ(shown(), "01234");
}

} // namespace
