/*
 * Tests CCConfiguration. packOSVersion packs a dotted release string into one integer, one byte
 * per number. extensionListContains searches a GL extension list. sharedConfiguration makes one
 * record that purgeConfiguration releases.
 */
#include "engine2d/platform/CCConfiguration.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

using namespace engine2d;

namespace {

TEST(CCConfiguration, PacksTheSystemVersion)
{
    const struct {
        const char* text;
        uint32_t packed;
    } cases[] = {
        { "4.3.5", (4u << 24) + (3u << 16) + (5u << 8) },
        { "6.1", (6u << 24) + (1u << 16) },
        { "5.0", 5u << 24 },
        { "6.1.0-13-amd64", (6u << 24) + (1u << 16) },
        { "6.18.44-fc-v1607", (6u << 24) + (18u << 16) + (44u << 8) },
        { "1.2.3.4.5", (1u << 24) + (2u << 16) + (3u << 8) + 4u },
        { "", 0 },
        { nullptr, 0 },
    };
    // The first number goes into the top byte: "4.3.5" gives 4<<24 | 3<<16 | 5<<8. Reading stops
    // at text such as "-13-amd64". A fourth number fills the low byte and a fifth is dropped.
    // Empty and null give 0.
    for (const auto& c : cases) {
        EXPECT_EQ(CCConfiguration::packOSVersion(c.text), c.packed) << (c.text ? c.text : "(null)");
    }
}

TEST(CCConfiguration, ExtensionsAreFoundBySubstring)
{
    const char* list = "GL_OES_rgb8_rgba8 GL_EXT_texture_format_BGRA8888 GL_EXT_discard_framebuffer";
    EXPECT_TRUE(CCConfiguration::extensionListContains(list, "GL_EXT_discard_framebuffer"));
    // Only the one name counts, not another vendor's BGRA extension.
    EXPECT_FALSE(CCConfiguration::extensionListContains(list, "GL_IMG_texture_format_BGRA888"));
    // Matching is by plain substring, so the shorter name is found inside the longer BGRA8888 one.
    EXPECT_TRUE(CCConfiguration::extensionListContains(
        "GL_IMG_texture_format_BGRA8888", "GL_IMG_texture_format_BGRA888"));
    // A null list counts as not containing the name.
    EXPECT_FALSE(CCConfiguration::extensionListContains(nullptr, "GL_EXT_discard_framebuffer"));
}

TEST(CCConfiguration, SharedRecordWithoutAContext)
{
    // Without a current GL context the GL answers are empty, but the record
    // is still made once and the system version read.
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(CCConfiguration::sharedConfiguration(), configuration);

    struct utsname system;
    ASSERT_EQ(uname(&system), 0);
    // The version must equal what packOSVersion makes of uname's release field.
    EXPECT_EQ(configuration->getOSVersion(), CCConfiguration::packOSVersion(system.release));
    EXPECT_GE(configuration->getOSVersion(), 4u << 24);
    EXPECT_TRUE(configuration->isSupportsNPOT());
    EXPECT_FALSE(configuration->isSupportsPVRTC());

    // Purging lets later tests build a fresh record.
    CCConfiguration::purgeConfiguration();
}

} // namespace
