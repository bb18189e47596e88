// The settings sit below the player, play and the screens: nothing of the
// settings layer includes the player, the scenes, the screens, the weapons,
// the fish, the tutorial or anything above the game, so what the settings
// need of them (the ranges of stored numbers, the count cap) lives in the
// settings layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kAboveTheSettings[] = { "game/player/", "game/scenes/", "game/ui/", "game/weapons/", "game/fish/",
    "game/actors/", "game/effects/", "game/tutorial/", "shell/", "online/", "sdk/" };

} // namespace

TEST(SettingsLayerTest, IncludesNothingFromAboveIt)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(VELORIN_SOURCE_DIR) / "game" / "settings")) {
        std::ifstream file(entry.path());
        ++files;
        for (std::string line; std::getline(file, line);) {
            if (line.rfind("#include \"", 0) != 0) {
                continue;
            }
            for (const char* above : kAboveTheSettings) {
                EXPECT_EQ(line.find(std::string("\"") + above), std::string::npos)
                    << entry.path().filename().string() << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 0) << "no settings sources under " << VELORIN_SOURCE_DIR;
}
