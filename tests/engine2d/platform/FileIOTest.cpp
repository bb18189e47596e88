#include "engine2d/platform/FileIO.h"
#include "engine2d/support/InputLimits.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using namespace engine2d;

TEST(FileIO, FilesPastTheSizeLimitAreRefusedUnread)
{
    velorin_test::TempHome home;
    std::string path = home.path() + "/sparse.bin";
    ASSERT_TRUE(FileIO::writeFileAtomically(path, "x", 1));
    for (size_t size : {InputLimits::kMaxFileBytes, InputLimits::kMaxFileBytes + 1, size_t(2) << 30}) {
        // Sparse: the size costs no disk.
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
        std::vector<unsigned char> bytes = {1, 2, 3};
        testing::internal::CaptureStderr();
        bool read = FileIO::readWholeFile(path, "rb", bytes);
        std::string report = testing::internal::GetCapturedStderr();
        if (size == InputLimits::kMaxFileBytes) {
            EXPECT_TRUE(read);
            EXPECT_EQ(bytes.size(), size);
            EXPECT_EQ(report, "");
        } else {
            EXPECT_FALSE(read) << size;
            EXPECT_EQ(bytes, (std::vector<unsigned char> {1, 2, 3})) << "nothing is read";
            EXPECT_EQ(report, "velorin: " + path + ": more than 67108864 bytes; refused\n");
        }
    }
}
