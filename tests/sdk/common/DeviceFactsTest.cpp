/*
 * Tests the device facts and identifier helpers: platform strings classified into device types
 * with their names and codes, the hardware address format, and the base64, trimming and digest
 * helpers. It also covers parsing of processor text, kernel parameters, memory and disk figures,
 * and the lasting device id kept in user defaults. The id fixture purges the shared id manager and
 * resets the defaults together. That way each nextLaunchId call reads whatever an earlier launch
 * wrote to disk.
 */
#include "sdk/common/TMTextHelpers.h"
#include "sdk/common/TMUuidManager.h"
#include "sdk/common/UIDeviceExtend.h"

#include "engine2d/platform/Digest.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/UserDefaults.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using namespace velorin_test;

namespace {

// True when every character is a hex digit and none is upper case; an empty string also counts as
// true.
bool isLowerHex(const std::string& text)
{
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

TEST(PlatformTypeTest, PlatformStringsAreClassifiedInTheTablesOrder)
{
    struct Case {
        const char* platform;
        float width;
        int type;
        const char* string;
        const char* code;
    };
    // Each row fixes the type for a platform string and screen width, plus the name and code that
    // type maps to. For x86_64 the width decides: 480 gives the iPhone simulator and 1024 the iPad
    // simulator.
    const Case cases[] = {
        { "iFPGA", 320, UIDeviceExtend::kIFPGA, "iFPGA", "Unknown iOS device" },
        { "iPhone1,1", 320, UIDeviceExtend::kIPhone1G, "iPhone 1G", "M68" },
        { "iPhone2,1", 320, UIDeviceExtend::kIPhone3GS, "iPhone 3GS", "N88" },
        { "iPhone4,1", 320, UIDeviceExtend::kIPhone4S, "iPhone 4S", "Unknown iPhone" },
        { "iPhone5,1", 320, UIDeviceExtend::kUnknownIPhone, "Unknown iPhone", "Unknown iPhone" },
        { "iPod4,1", 320, UIDeviceExtend::kIPod4G, "iPod touch 4G", "N80" },
        { "iPod5,1", 320, UIDeviceExtend::kUnknownIPod, "Unknown iPod", "Unknown iPod" },
        { "iPad1,1", 768, UIDeviceExtend::kIPad1G, "iPad 1G", "K48" },
        { "iPad3,4", 768, UIDeviceExtend::kUnknownIPad, "Unknown iPad", "Unknown iPad" },
        { "AppleTV2,1", 320, UIDeviceExtend::kAppleTV2, "AppleTV2", "Unknown iOS device" },
        { "i386", 320, UIDeviceExtend::kIPhoneSimulatorIPhone, "iPhone Simulator", "Unknown iOS device" },
        { "x86_64", 480, UIDeviceExtend::kIPhoneSimulatorIPhone, "iPhone Simulator", "Unknown iOS device" },
        { "x86_64", 1024, UIDeviceExtend::kIPhoneSimulatorIPad, "iPad Simulator", "Unknown iOS device" },
        { "aarch64", 480, UIDeviceExtend::kUnknown, "Unknown iOS device", "Unknown iOS device" },
        { "", 480, UIDeviceExtend::kUnknown, "Unknown iOS device", "Unknown iOS device" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " at " + std::to_string(c.width));
        int type = UIDeviceExtend::platformTypeOf(c.platform, c.width);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(UIDeviceExtend::platformString(type), c.string);
        EXPECT_EQ(UIDeviceExtend::platformCode(type), c.code);
    }
    // Codes outside the table read as unknown rather than past its end.
    EXPECT_EQ(UIDeviceExtend::platformString(22), "Unknown iOS device");
    EXPECT_EQ(UIDeviceExtend::platformCode(-1), "Unknown iOS device");
}

TEST(DeviceAddressTest, TheAddressIsTwelveUpperCaseHexDigitsOrTheFailureText)
{
    // The address is either the failure text, in which case macaddress() must be empty, or exactly
    // twelve characters drawn from the digits and A to F.
    std::string address = UIDeviceExtend::currentDevice().getMacAddress();
    if (address == UIDeviceExtend::kNoAddressText) {
        EXPECT_FALSE(UIDeviceExtend::currentDevice().macaddress().has_value());
        return;
    }
    ASSERT_EQ(address.size(), 12u);
    for (char c : address) {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << address;
    }
}

TEST(TextHelpersTest, Base64MatchesTheKnownAnswersAndRefusesMissingInput)
{
    for (const auto& known : known::kBase64) {
        SCOPED_TRACE(known.encoded);
        EXPECT_EQ(tmBase64EncodeString(known.plain), known.encoded);
        EXPECT_EQ(TMUuidManager::base64forData(known.plain), known.encoded);
    }
    // Filled with markers so a refusal can be shown to leave the buffer untouched.
    char out[8] = { '#', '#', '#', '#', '#', '#', '#', '#' };
    const unsigned char bytes[] = { 'a', 'b', 'c', 'd' };
    // A zero length, a null buffer or a null source is each refused with -1.
    EXPECT_EQ(tmBase64EncodeBytes(out, bytes, 0), -1);
    EXPECT_EQ(tmBase64EncodeBytes(nullptr, bytes, 4), -1);
    EXPECT_EQ(tmBase64EncodeBytes(out, nullptr, 4), -1);
    EXPECT_EQ(std::string(out, 8), "########") << "nothing is written on refusal";
    struct Case {
        std::size_t length;
        int written;
    };
    // Output grows by four characters for each started group of three bytes: 1 to 3 bytes give 4,
    // and 4 bytes give 8.
    for (const Case& c : { Case { 1, 4 }, Case { 2, 4 }, Case { 3, 4 }, Case { 4, 8 } }) {
        EXPECT_EQ(tmBase64EncodeBytes(out, bytes, c.length), c.written) << c.length << " bytes";
    }
}

TEST(TextHelpersTest, TrimTakesBlanksAndLineBreaksFromBothEndsOnly)
{
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Inner spaces stay, and an all-blank string trims to empty.
    const Case cases[] = { { "  a b  ", "a b" }, { "\r\n\tx\n", "x" }, { "", "" }, { " \n ", "" },
        { "inner  space", "inner  space" } };
    for (const Case& c : cases) {
        EXPECT_EQ(tmTrimString(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(SystemFactsTest, ProcessorInformationGivesTheModelAndFrequencyOrNothing)
{
    struct Case {
        const char* name;
        std::string cpuinfo;
        const char* model;
        std::uint32_t hertz;
    };
    // The model comes from the first model name line, but a Model line wins, as the board row
    // shows. The clock comes from the first cpu MHz line scaled to hertz, so 2400.125 gives
    // 2400125000 and the second processor's 800 is ignored. 5000 MHz would be 5,000,000,000 Hz,
    // past the 32-bit limit, so it clamps to the largest uint32. A clock that is not a number
    // gives 0.
    const Case cases[] = {
        { "a PC", "processor\t: 0\nmodel name\t: Example CPU @ 2.40GHz\ncpu MHz\t\t: 2400.125\n\nprocessor\t: 1\n"
                  "model name\t: Other CPU\ncpu MHz\t\t: 800.000\n",
            "Example CPU @ 2.40GHz", 2400125000u },
        { "a board", "processor\t: 0\nmodel name\t: ARMv7 Processor\nHardware\t: BCM2835\nModel\t\t: Pi 3 Model B\n",
            "Pi 3 Model B", 0 },
        { "a clock past 32 bits", "cpu MHz : 5000\n", "", std::numeric_limits<std::uint32_t>::max() },
        { "a clock that is no number", "model name : X\ncpu MHz : fast\n", "X", 0 },
        { "nothing", "", "", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIDeviceExtend::hwmodelOf(c.cpuinfo), c.model) << c.name;
        EXPECT_EQ(UIDeviceExtend::cpuFrequencyOf(c.cpuinfo), c.hertz) << c.name;
    }
}

TEST(SystemFactsTest, KernelParametersAnswerByNameAndNumberOrTheUnknownValue)
{
    const UIDeviceExtend& device = UIDeviceExtend::currentDevice();
    struct utsname system;
    ASSERT_EQ(uname(&system), 0);
    // Dotted names map to system facts: hw.machine matches uname, hw.model matches hwmodel(), and
    // kernel.ostype reads Linux.
    EXPECT_EQ(device.getSysInfoByName("hw.machine"), system.machine);
    EXPECT_EQ(device.getSysInfoByName("hw.model"), device.hwmodel());
    EXPECT_EQ(device.getSysInfoByName("kernel.ostype"), "Linux");
    // Unknown names, empty names, names with empty parts, leading dots or slashes, and null all
    // answer the empty string.
    for (const char* name : { "no.such.parameter", "", "kernel..ostype", "../../etc/hostname", "kernel/ostype",
             ".kernel.ostype" }) {
        EXPECT_EQ(device.getSysInfoByName(name), "") << name;
    }
    EXPECT_EQ(device.getSysInfoByName(nullptr), "");

    char host[256] = {};
    // Passing one less than the zeroed buffer's size keeps a terminating zero even if the name is
    // cut short.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(device.name(), host);

    // Physical memory in bytes, clamped to the 32-bit maximum as totalMemory is expected to be.
    // For example, 8 GiB would read as 4294967295.
    const long long memory = static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    const std::uint32_t most = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(device.totalMemory(), memory > most ? most : static_cast<std::uint32_t>(memory));
    EXPECT_GT(device.userMemory(), 0u);
    EXPECT_LE(device.userMemory(), device.totalMemory());
    EXPECT_EQ(device.getSysInfo(UIDeviceExtend::kPageSize), static_cast<std::uint32_t>(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(device.getSysInfo(UIDeviceExtend::kProcessorCount),
        static_cast<std::uint32_t>(sysconf(_SC_NPROCESSORS_CONF)));
    EXPECT_EQ(device.busFrequency(), 0u) << "Linux tells no bus frequency";
    // Selectors outside the known set answer 0.
    for (unsigned unknown : { 0u, 1u, 99u }) {
        EXPECT_EQ(device.getSysInfo(unknown), 0u) << unknown;
    }
}

TEST(SystemFactsTest, DiskSpaceIsThatOfTheDocumentsFolderOrNone)
{
    // Disk figures are taken inside a temporary home; a missing folder gives no value rather than
    // zero.
    TempHome home;
    const UIDeviceExtend& device = UIDeviceExtend::currentDevice();
    const std::optional<std::uint64_t> total = device.totalDiskSpace();
    const std::optional<std::uint64_t> freeSpace = device.freeDiskSpace();
    ASSERT_TRUE(total.has_value());
    ASSERT_TRUE(freeSpace.has_value());
    EXPECT_GT(*total, 0u);
    EXPECT_LE(*freeSpace, *total);
    EXPECT_FALSE(UIDeviceExtend::diskSpaceAt(home.path() + "/no/such/folder").has_value());
}

TEST(TextHelpersTest, DigestsMatchTheirKnownAnswers)
{
    // Hash bytes are turned into hex with Digest::toHex and compared with a fixed answer.
    EXPECT_EQ(engine2d::Digest::toHex(TMUuidManager::getHashBytes("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(TMUuidManager::getHashBytes(std::string("abc\0def", 7)).size(), 20u)
        << "any bytes, the zero byte included";
    // The bytes after the zero change the hash, so getHashBytes reads the whole string.
    EXPECT_NE(TMUuidManager::getHashBytes(std::string("abc\0def", 7)), TMUuidManager::getHashBytes("abc"));
    EXPECT_EQ(tmMD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(tmMD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(TMUuidManager::sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(TMUuidManager::sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // Up to the first zero byte, as a C text.
    EXPECT_EQ(TMUuidManager::sha1(std::string("abc\0def", 7)), TMUuidManager::sha1("abc"));
}

class DeviceIdTest : public ::testing::Test {
protected:
    // Drops the shared id manager and the loaded defaults, so the next test starts with neither
    // held in memory.
    void TearDown() override
    {
        TMUuidManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
    }

    // The id a fresh launch finds, with the defaults read from disk again.
    std::string nextLaunchId()
    {
        // Purging first makes sharedManager build a new manager. Resetting the defaults makes it
        // read the stored id from disk, as a new launch would.
        TMUuidManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
        return TMUuidManager::sharedManager().currentUuid();
    }

    void store(const std::string& id)
    {
        // Writes the id under the manager's key and synchronizes, so a later reset reads it back.
        engine2d::UserDefaults::standardUserDefaults().setString(TMUuidManager::kDefaultsKey, id);
        engine2d::UserDefaults::standardUserDefaults().synchronize();
    }

    std::string stored()
    {
        // Resetting before reading takes the value from disk rather than from memory.
        engine2d::UserDefaults::resetStandardUserDefaults();
        std::string id;
        engine2d::UserDefaults::standardUserDefaults().stringForKey(TMUuidManager::kDefaultsKey, id);
        return id;
    }

    // Each test runs under its own temporary home, where the defaults and the install id are kept.
    TempHome home;
};

TEST_F(DeviceIdTest, AFirstLaunchMakesAnIdAndKeepsItAcrossLaunches)
{
    std::string id = nextLaunchId();
    // The device's identifier is the same id the manager hands out.
    EXPECT_EQ(UIDeviceExtend::currentDevice().TMIdentifier(), id);
    EXPECT_EQ(id.size(), TMUuidManager::kIdLength);
    EXPECT_TRUE(isLowerHex(id)) << id;
    EXPECT_EQ(stored(), id) << "written to disk at once";
    EXPECT_EQ(nextLaunchId(), id);
}

TEST_F(DeviceIdTest, AStoredIdIsKeptFromFortyCharactersOnAndReplacedBelow)
{
    struct Case {
        std::string stored;
        bool kept;
    };
    // The boundary is 40 characters: ids of 40 and 41 are kept, while 39 and empty are replaced by
    // a new id of kIdLength characters that is written back.
    const Case cases[] = { { std::string(40, 'a'), true }, { std::string(41, 'b'), true },
        { std::string(39, 'c'), false }, { "", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        store(c.stored);
        std::string id = nextLaunchId();
        if (c.kept) {
            EXPECT_EQ(id, c.stored);
        } else {
            EXPECT_NE(id, c.stored);
            EXPECT_EQ(id.size(), TMUuidManager::kIdLength);
            EXPECT_EQ(stored(), id) << "the new id is written back";
        }
    }
}

TEST_F(DeviceIdTest, MachinesWithoutAnAddressNeverShareADeviceKey)
{
    // With a real address, the device key is the SHA-1 of that address.
    EXPECT_EQ(TMUuidManager::getCKID("A1B2C3D4E5F6"), TMUuidManager::sha1("A1B2C3D4E5F6"));
    // With the failure text or an empty address, the key is the SHA-1 of the install id instead.
    // So two machines without an address get different keys.
    std::string here = TMUuidManager::getCKID(UIDeviceExtend::kNoAddressText);
    EXPECT_EQ(here, TMUuidManager::sha1(engine2d::InstallId::get()));
    EXPECT_NE(here, TMUuidManager::sha1(UIDeviceExtend::kNoAddressText));
    EXPECT_EQ(TMUuidManager::getCKID(""), here);
    std::string elsewhere;
    {
        // Another temporary home gives another install id, and so another key.
        TempHome otherInstall;
        elsewhere = TMUuidManager::getCKID(UIDeviceExtend::kNoAddressText);
    }
    EXPECT_NE(elsewhere, here);
}

} // namespace
