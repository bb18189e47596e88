// The music folder's listing walks past every entry it cannot judge: a link
// whose target is gone, a link to itself, a pipe and a folder it may not
// open each drop out alone, and every song around them is listed.
#include "game/settings/UserMusicPlayer.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/SoundClips.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(UserMusicFolderTest, BrokenLinksAndALockedFolderLeaveEverySongListed)
{
    velorin_test::TempHome home;
    const std::string music = home.path() + "/Music";
    fs::create_directories(music + "/album");
    fs::create_directories(music + "/locked");
    const auto song = [&](const std::string& name) {
        ASSERT_TRUE(velorin_test::writeClip(music + "/" + name, velorin_test::wavPcm16(), 1, 8000, 0.01))
            << name;
    };
    // Songs written before and after the bad entries, in the folder and in a
    // subfolder, so that the bad ones sit between good ones whatever order
    // the file system lists them in.
    song("a-song.wav");
    song("album/a-track.wav");
    song("locked/hidden.wav");
    fs::create_symlink(music + "/gone.wav", music + "/b-dangling.wav");
    fs::create_symlink(music + "/c-loop.wav", music + "/c-loop.wav");
    fs::create_symlink("nowhere.wav", music + "/album/b-dangling.wav");
    fs::create_symlink(music + "/album/c-loop.wav", music + "/album/c-loop.wav");
    // Judged by content, a pipe would be waited on: it is no file to list.
    ASSERT_EQ(mkfifo((music + "/c-pipe.wav").c_str(), 0644), 0);
    song("d-song.wav");
    song("album/d-track.wav");
    song("e-song.wav");
    const std::vector<std::string> expected = { music + "/a-song.wav", music + "/album/a-track.wav",
        music + "/album/d-track.wav", music + "/d-song.wav", music + "/e-song.wav" };

    // Permission bits do not hold the superuser back: the walk then runs in a
    // child as an unprivileged user, for whom the locked folder is closed.
    fs::permissions(home.path(),
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    fs::permissions(music + "/locked", fs::perms::none);
    setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    const bool listed = velorin_test::passesInChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            std::fprintf(stderr, "cannot become an unprivileged user\n");
            return false;
        }
        const std::vector<std::string> files = UserMusicPlayer::listMusicFiles();
        for (const std::string& file : files) {
            std::fprintf(stderr, "listed: %s\n", file.c_str());
        }
        return files == expected;
    });
    unsetenv("XDG_MUSIC_DIR");
    fs::permissions(music + "/locked", fs::perms::owner_all);
    EXPECT_TRUE(listed) << "the listing differs from the five good songs (the child's lines above)";
}

} // namespace
