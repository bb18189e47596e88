// The version check: the comparison of version texts and the one offer per
// run.
#include "online/NewVersionCheckHandel.h"

#include "tests/game/player/PlayerFixture.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

namespace {

// Missing parts count as 0, numbers compare by value (8 against 10 gives -1), a part without
// digits or an empty part reads as 0, letters after digits are ignored, parts past the fifth are
// not compared, and a number too large for an int still compares as greater than 1.
TEST(NewVersionCheckTest, VersionsCompareByTheirFirstFiveNumbers)
{
    struct Case {
        const char* installed;
        const char* online;
        int expected;
    };
    const Case cases[] = {
        { "1.7", "1.7.0", 0 },
        { "1.8.0", "1.10.0", -1 },
        { "2.0", "1.9.9", 1 },
        { "1.2.3.4.5.6", "1.2.3.4.5.7", 0 },
        { "1.2.3.4.5", "1.2.3.4.6", -1 },
        { "1.8b", "1.8", 0 },
        { "1.x", "1.1", -1 },
        { "", "0.0.1", -1 },
        { "1..2", "1.0.2", 0 },
        { "99999999999999999999", "1", 1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewVersionCheckHandel::compareVersion(c.installed, c.online), c.expected)
            << c.installed << " against " << c.online;
    }
    // A null on either side compares as equal.
    EXPECT_EQ(NewVersionCheckHandel::compareVersion(nullptr, "1.0"), 0);
    EXPECT_EQ(NewVersionCheckHandel::compareVersion("1.0", nullptr), 0);
}

class NewVersionOfferTest : public velorin_test::PlayerTest { };

TEST_F(NewVersionOfferTest, ANewerVersionIsOfferedOncePerRun)
{
    // The installed version that checkVersion compares online versions against.
    services.version = "1.8.0";
    NewVersionCheckHandel* handel = NewVersionCheckHandel::sharedHandel();
    velorin_test::ReportLog log;
    // A null online version leaves shouldCheck true, so a later check can still make the offer.
    handel->checkVersion(nullptr);
    ASSERT_TRUE(handel->shouldCheck()) << "no online version, no check";
    handel->checkVersion("1.9.0");
    EXPECT_FALSE(handel->shouldCheck());
    wrapper::CCAlertView* offer = handel->getAlertView();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getMessage(), "New Version Available");
    EXPECT_EQ(offer->getButtonTitles(), (std::vector<std::string> { "OK", "Cancel" }));
    // Once the offer is made, shouldCheck is false, so an even newer version leaves the same alert
    // view in place.
    handel->checkVersion("2.0.0");
    EXPECT_EQ(handel->getAlertView(), offer) << "the second check offers nothing";
}

} // namespace
