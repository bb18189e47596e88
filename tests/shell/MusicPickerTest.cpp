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

// Fixture on the goods shop screen: SetUp makes a Music folder under the test home with three
// short mono 8000 Hz PCM16 clips and a text file, and points XDG_MUSIC_DIR at it; TearDown undoes
// the variable, purges the shared preference and ends the audio engine before the base teardown.
class MusicPickerTest : public velorin_test::GoodsShopScreenTest {
protected:
    void SetUp() override
    {
        GoodsShopScreenTest::SetUp();
        music = home.path() + "/Music";
        std::filesystem::create_directories(music);
        // The clips are written in the order b, a, c, yet the tests expect a, b, c, which creation
        // order alone would not give.
        for (const char* name : { "b-song.wav", "a-song.wav", "c-song.wav" }) {
            ASSERT_TRUE(velorin_test::writeClip(music + "/" + name, velorin_test::wavPcm16(), 1, 8000, 0.05));
        }
        // This file is not a sound file, and no expected list holds it.
        std::ofstream(music + "/notes.txt") << "not a song";
        // The third argument 1 overwrites any value already in the environment.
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

    // Null when nothing is modal or the modal view is not a MusicPickerView, since dynamic_cast on
    // a pointer gives null on a mismatch.
    MusicPickerView* picker() const { return dynamic_cast<MusicPickerView*>(rootController->modalViewController()); }

    // Absolute path of the Music folder; each expected file list is built from it.
    std::string music;
};

} // namespace

TEST_F(MusicPickerTest, PickedSongsArePlayedAndFoundAgainAtTheNextLaunch)
{
    ASSERT_TRUE(rootController->UserSelectMusicFiles());
    MusicPickerView* shown = picker();
    ASSERT_NE(shown, nullptr);
    // The picker is modal, so the game's touches must be off until it closes.
    EXPECT_FALSE(gameTouchesOn());
    EXPECT_EQ(shown->files(),
        (std::vector<std::string> { music + "/a-song.wav", music + "/b-song.wav", music + "/c-song.wav" }));
    // Rows index the sorted list (0 a, 1 b, 2 c): taps on 0, 2 and 1 pick a, c and b; the second
    // tap on 1 drops b, leaving a and c.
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
    // The picked row 0 must be near green (40, 150, 80) and the dropped row 1 near blue (40, 60,
    // 90), within a tolerance of 10.
    for (const Row& r : { Row { 0, velorin_test::Rgba(40, 150, 80, 255) }, Row { 1, velorin_test::Rgba(40, 60, 90, 255) } }) {
        // Left of the song's name, under the row's sign.
        const float scale = EBPopViewBase::interfaceScale();
        const CCPoint centre = shown->rowCentre(r.row);
        // The offsets are interface points, so they are scaled: at scale 2 the sample sits 400
        // pixels left of and 40 under the row's centre.
        const CCPoint at(centre.x - 200 * scale, centre.y - 20 * scale);
        EXPECT_TRUE(velorin_test::near(gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), r.colour, 10))
            << "row " << r.row << ": " << gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // Done closes the picker, turns touches back on, and hands the picks to both the controller
    // and its player, then writes them to disk.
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

// A row picked and then cancelled must leave the collection empty and write no file.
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

// Two unreadable stores: plain text, and a plist whose count says 3 but which holds only item0;
// each must give an empty collection, a refused play and exactly one log line.
TEST_F(MusicPickerTest, AnUnreadableCollectionIsNoneWithOneLine)
{
    for (const std::string& stored : { std::string("garbage"),
             std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>count</key><integer>3</integer>"
                         "<key>item0</key><string>x</string></dict></plist>") }) {
        // The document folder is made first so the stream can open the file; trunc replaces the
        // first pass's content.
        std::filesystem::create_directories(RootViewControllerBase::appDocumentDirPath());
        std::ofstream(RootViewControllerBase::userMediaItemCollectionDiskPath(), std::ios::trunc) << stored;
        // Made anew in each pass after the file is written, so the one line counted is this pass's
        // load.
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
    // Dropping the holder leaves the director with no root controller, which the next line checks.
    holder.reset();
    EXPECT_EQ(CCDirectorAddition::sharedDirectorAddition()->currentRootViewController(), nullptr);
    struct ModalView : CCLayer {
        void keyBackClicked() override { }
    };
    auto* view = new ModalView();
    // The autorelease balances new, since the refused request never parents the view.
    view->autorelease();
    CCDirectorAddition::sharedDirectorAddition()->rootViewControllerPresentModalViewController(view, true);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_TRUE(gameTouchesOn());
}

TEST_F(MusicPickerTest, ASongAddedLaterIsListedTheNextTimeThePickerOpens)
{
    ASSERT_TRUE(rootController->UserSelectMusicFiles());
    MusicPickerView* first = picker();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->files().size(), 3u);
    tap(first->cancelCentre());

    // Nothing new: the same picker.
    ASSERT_TRUE(rootController->UserSelectMusicFiles());
    // Same pointer: with the folder unchanged the picker object is reused.
    EXPECT_EQ(picker(), first);
    tap(picker()->cancelCentre());

    ASSERT_TRUE(velorin_test::writeClip(music + "/d-song.wav", velorin_test::wavPcm16(), 1, 8000, 0.05));
    ASSERT_TRUE(rootController->UserSelectMusicFiles());
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->files(), (std::vector<std::string> { music + "/a-song.wav", music + "/b-song.wav",
                                     music + "/c-song.wav", music + "/d-song.wav" }));
    // Row 3 is d-song; the earlier cancels stored nothing, so the collection is just d.
    tap(picker()->rowCentre(3));
    tap(picker()->doneCentre());
    EXPECT_EQ(rootController->userMediaItemCollection(), std::vector<std::string> { music + "/d-song.wav" });
}

// The loop mode reaches the player and decides what follows a song's end;
// start-or-pause starts only a stopped player and never resumes a paused one.
TEST_F(MusicPickerTest, TheLoopModeIsThePlayersAndStartOrPauseNeverResumes)
{
    UserMusicPlayer* player = rootController->musicPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->repeatMode(), UserMusicPlayer::kRepeatAll) << "set as the view loads";
    // Two songs, so the end of the second shows whether the queue wraps.
    rootController->updatePlayerQueueWithMediaCollection({ music + "/a-song.wav", music + "/b-song.wav" });

    struct Case {
        int mode;
        // Item and state after the first song ends, then after the second.
        int afterFirst, afterSecond;
        int stateAtEnd;
    };
    // Traced: repeat one stays on item 0 and plays; repeat all goes 0 to 1 to 0 and plays; repeat
    // none goes 0 to 1, then back to 0 and stops.
    const Case cases[] = {
        { UserMusicPlayer::kRepeatOne, 0, 0, UserMusicPlayer::kPlaying },
        { UserMusicPlayer::kRepeatAll, 1, 0, UserMusicPlayer::kPlaying },
        { UserMusicPlayer::kRepeatNone, 1, 0, UserMusicPlayer::kStopped },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        rootController->ChangeLoopMode(c.mode);
        EXPECT_EQ(rootController->musicLoopStyle(), c.mode);
        EXPECT_EQ(player->repeatMode(), c.mode);
        // Stopping and reloading the collection starts each case at item 0 from a stopped player.
        player->stop();
        player->setCollection(rootController->userMediaItemCollection());
        ASSERT_TRUE(rootController->playMPMusic());
        // The end-of-song callback is called directly with a null source, as if the current song
        // had ended.
        player->cdAudioSourceDidFinishPlaying(nullptr);
        EXPECT_EQ(player->currentItem(), c.afterFirst);
        EXPECT_EQ(player->playbackState(), UserMusicPlayer::kPlaying);
        player->cdAudioSourceDidFinishPlaying(nullptr);
        EXPECT_EQ(player->currentItem(), c.afterSecond);
        EXPECT_EQ(player->playbackState(), c.stateAtEnd);
    }

    struct Press {
        int before;
        int after;
    };
    // Stopped becomes playing, playing becomes paused, and paused stays paused.
    for (const Press& p : { Press { UserMusicPlayer::kStopped, UserMusicPlayer::kPlaying },
             Press { UserMusicPlayer::kPlaying, UserMusicPlayer::kPaused },
             Press { UserMusicPlayer::kPaused, UserMusicPlayer::kPaused } }) {
        SCOPED_TRACE(p.before);
        player->stop();
        // Each state is reached from stopped: play, then pause for the paused case.
        if (p.before != UserMusicPlayer::kStopped) {
            player->play();
        }
        if (p.before == UserMusicPlayer::kPaused) {
            player->pause();
        }
        ASSERT_EQ(player->playbackState(), p.before);
        rootController->StartOrPause();
        EXPECT_EQ(player->playbackState(), p.after);
    }
    // Leaves the player stopped before TearDown ends the audio engine.
    player->stop();
}
