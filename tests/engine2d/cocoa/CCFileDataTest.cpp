/*
 * Tests reading files from a temporary bundle: CCFileData loading a whole file into a buffer, and
 * property-list files turned into dictionaries and arrays. Each test gets its own TempBundle,
 * whose write puts a file in it and returns its path.
 */
#include "engine2d/cocoa/CCFileData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "tests/support/EngineObjectTest.h"
#include "tests/support/TempBundle.h"

using namespace engine2d;

namespace {

class FileContentsTest : public velorin_test::EngineObjectTest {
protected:
    velorin_test::TempBundle bundle;
};

TEST_F(FileContentsTest, FileDataHoldsTheWholeFile)
{
    // Seven bytes with a leading zero byte and a 0xff byte; passing the length keeps the embedded
    // zero, and comparing getSize bytes shows nothing is cut at zeros.
    const std::string bytes("\x00\x01zero\xff", 7);
    CCFileData data(bundle.write("blob.bin", bytes).c_str(), "rb");
    ASSERT_NE(data.getBuffer(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.getBuffer()), data.getSize()), bytes);

    CCFileData missing((bundle.path() + "/missing.bin").c_str(), "rb");
    // A missing file gives a null buffer and a size of 0 rather than failing.
    EXPECT_EQ(missing.getBuffer(), nullptr);
    EXPECT_EQ(missing.getSize(), 0u);
}

TEST_F(FileContentsTest, PropertyListsBecomeContainers)
{
    bundle.write("fish.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>name</key><string>shark</string><key>speed</key><integer>3</integer></dict></plist>)");
    bundle.write("list.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><string>a</string><string>b</string></array></plist>)");

    // Loaded by bare file name, which the test expects to find the file written into the bundle.
    CCDictionary* fish = CCDictionary::createWithContentsOfFile("fish.plist");
    ASSERT_NE(fish, nullptr);
    EXPECT_STREQ(fish->valueForKey("name")->getCString(), "shark");
    // The integer element comes back as a string value that intValue converts.
    EXPECT_EQ(fish->valueForKey("speed")->intValue(), 3);

    CCDictionary* owned = CCDictionary::createWithContentsOfFileNoAutorelease("fish.plist");
    // This variant is not in the autorelease pool and has count 1, so the caller owns it and must
    // release it.
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_FALSE(owned->isManaged());
    owned->release();

    CCArray* list = CCArray::createWithContentsOfFile("list.plist");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_STREQ(static_cast<CCString*>(list->objectAtIndex(1))->getCString(), "b");
}

} // namespace
