// The player's own music: the picker lists the music folder's sound files,
// keeps the game's touches off while it is up, and the songs picked are
// kept in "userMediaCollection" for the next launch; the modal requests
// without a root view controller or a modal view do nothing.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SimpleAudioEngine.h"
#include "audio/platform/AudioSession.h"
#include "game/settings/GamePreferenceBaseObjc.h"
#include "game/settings/UserMusicPlayer.h"
#include "shell/MusicPickerView.h"
#include "tests/shell/GoodsShopScreen.h"
#include "tests/support/ReportLog.h"
#include "tests/support/SoundClips.h"

using namespace engine2d;

namespace {

class MusicPickerTest : public velorin_test::GoodsShopScreenTest {
protected:
    void SetUp() override
    {
        GoodsShopScreenTest::SetUp();
        music = home.path() + "/Music";
        std::filesystem::create_directories(music);
        for (const char* name : { "b-song.wav", "a-song.wav", "c-song.wav" }) {
            ASSERT_TRUE(velorin_test::writeClip(music + "/" + name, velorin_test::wavPcm16(), 1, 8000, 0.05));
        }
        std::ofstream(music + "/notes.txt") << "not a song";
        setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    }

    void TearDown() override
    {
        unsetenv("XDG_MUSIC_DIR");
        GamePreferenceBaseObjc::purgeSharedPreference();
        // The songs played: the sound device is let go before the process ends.
        engine2d::SimpleAudioEngine::end();
        engine2d::audio::AudioSession::sharedInstance().setOtherAudioPlaying(false);
        GoodsShopScreenTest::TearDown();
    }

    MusicPickerView* picker() const { return dynamic_cast<MusicPickerView*>(rootController->modalViewController()); }

    std::string music;
};

} // namespace

TEST_F(MusicPickerTest, PickedSongsArePlayedAndFoundAgainAtTheNextLaunch)
{
    ASSERT_TRUE(rootController->UserSelectMusicFiles());
    MusicPickerView* shown = picker();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(gameTouchesOn());
    EXPECT_EQ(shown->files(),
        (std::vector<std::string> { music + "/a-song.wav", music + "/b-song.wav", music + "/c-song.wav" }));
    tap(shown->rowCentre(0));
    tap(shown->rowCentre(2));
    tap(shown->rowCentre(1));
    tap(shown->rowCentre(1)); // dropped again
    EXPECT_TRUE(shown->isPicked(0));
    EXPECT_FALSE(shown->isPicked(1));
    // A picked row turns green; the others stay blue.
    drawWithSubviews("goods-shop-music-picker");
    struct Row {
        int row;
        velorin_test::Rgba colour;
    };
    for (const Row& r : { Row { 0, velorin_test::Rgba(40, 150, 80, 255) }, Row { 1, velorin_test::Rgba(40, 60, 90, 255) } }) {
        // Left of the song's name, under the row's sign.
        const float scale = EBPopViewBase::interfaceScale();
        const CCPoint centre = shown->rowCentre(r.row);
        const CCPoint at(centre.x - 200 * scale, centre.y - 20 * scale);
        EXPECT_TRUE(velorin_test::near(gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), r.colour, 10))
            << "row " << r.row << ": " << gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    tap(shown->doneCentre());
    EXPECT_EQ(rootController->modalViewController(), nullptr);
    EXPECT_TRUE(gameTouchesOn());
    const std::vector<std::string> picked = { music + "/a-song.wav", music + "/c-song.wav" };
    EXPECT_EQ(rootController->userMediaItemCollection(), picked);
    EXPECT_EQ(rootController->musicPlayer()->userMediaItemCollection(), picked);
    EXPECT_TRUE(std::filesystem::exists(RootViewControllerBase::userMediaItemCollectionDiskPath()));

    // The next launch.
    RootViewControllerBase next;
    next.viewDidLoad();
    EXPECT_EQ(next.userMediaItemCollection(), picked);
}

TEST_F(MusicPickerTest, ACancelledPickerChangesNothing)
{
    ASSERT_TRUE(rootController->UserSelectMusicFiles());
    tap(picker()->rowCentre(0));
    tap(picker()->cancelCentre());
    EXPECT_EQ(rootController->modalViewController(), nullptr);
    EXPECT_TRUE(gameTouchesOn());
    EXPECT_TRUE(rootController->userMediaItemCollection().empty());
    EXPECT_FALSE(std::filesystem::exists(RootViewControllerBase::userMediaItemCollectionDiskPath()));
}

TEST_F(MusicPickerTest, AnUnreadableCollectionIsNoneWithOneLine)
{
    for (const std::string& stored : { std::string("garbage"),
             std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>count</key><integer>3</integer>"
                         "<key>item0</key><string>x</string></dict></plist>") }) {
        std::filesystem::create_directories(RootViewControllerBase::appDocumentDirPath());
        std::ofstream(RootViewControllerBase::userMediaItemCollectionDiskPath(), std::ios::trunc) << stored;
        velorin_test::ReportLog log;
        RootViewControllerBase next;
        next.viewDidLoad();
        EXPECT_TRUE(next.userMediaItemCollection().empty());
        EXPECT_FALSE(next.playMPMusic());
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

TEST_F(MusicPickerTest, ModalRequestsNeedARootViewControllerAndAModalView)
{
    // Nothing shown: dismissing leaves the game's touches alone.
    CCDirectorAddition::sharedDirectorAddition()->rootViewControllerDismissModalViewControllerAnimated(true);
    EXPECT_TRUE(gameTouchesOn());
    holder.reset();
    EXPECT_EQ(CCDirectorAddition::sharedDirectorAddition()->currentRootViewController(), nullptr);
    CCLayer* view = CCLayer::create();
    CCDirectorAddition::sharedDirectorAddition()->rootViewControllerPresentModalViewController(view, true);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_TRUE(gameTouchesOn());
}
