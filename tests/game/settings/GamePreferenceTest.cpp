/*
 * Exercises the stored preferences and the music object, reached both directly and through the
 * settings functions, against fake shell and HUD ports, a temporary home and bundle, and a music
 * folder named by XDG_MUSIC_DIR. The fixture constructor installs the fakes and writes four game
 * clips into the bundle. Its destructor purges both shared objects, ends the audio engine, drains
 * the main-thread queue and resets the store, so each test starts empty. restart() stands for a
 * new process: shared objects and the in-memory store are dropped while files on disk stay.
 */
#include "game/settings/GamePreference.h"
#include "audio/SimpleAudioEngine.h"
#include "audio/platform/AudioSession.h"
#include "audio/platform/CDAudioManager.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/UserDefaults.h"
#include "tests/game/StandInPlaySession.h"
#include "game/ports/HudPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GamePreferenceBaseObjc.h"
#include "game/settings/MusicBridges.h"
#include "game/settings/SettingsAPI.h"
#include "game/settings/UserMusicPlayer.h"
#include "tests/support/SoundClips.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using engine2d::UserDefaults;
using engine2d::audio::CDAudioManager;

namespace {

// Stands for the game scene being shown: only its stage is asked.
struct ShownScene : velorin_test::StandInPlaySession {
    int getStage() const override { return stage; }

    int stage = 0;
};

// Stands for the screens, the shell and the game scene they show.
struct FakeMusicProviders : ShellPort, HudPort {
    PlaySession* shownPlaySession() override
    {
        shown.stage = stage;
        return stage != 0 ? &shown : nullptr;
    }
    int cachedLanguage() override { return language; }
    // Every panel state sent is kept, and tests read the newest with states.back().
    void refreshMusicPanel(int state) override { states.push_back(state); }

    // 0: no game scene is shown.
    int stage = 0;
    // Tests wanting the special music set this to 3 together with VELORIN_LANGUAGE=ja.
    int language = 0;
    std::vector<int> states;
    ShownScene shown;
};

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest()
    {
        // All members, musicFolder included, are built before this body runs, so the ports and the
        // environment variable can point at them here.
        ShellPort::install(&services);
        HudPort::install(&services);
        setenv("XDG_MUSIC_DIR", musicFolder.c_str(), 1);
        std::filesystem::create_directories(musicFolder);
        for (const char* name : { "music_1.mp3", "music_3.mp3", "music_6.mp3", "music_01_jp.mp3" }) {
            velorin_test::writeClip(bundle.path() + "/" + name, velorin_test::mp3(), 1, 44100, 1.0);
        }
    }

    // The shared preference objects are purged before the audio engine ends, and the ports are
    // uninstalled here, before the services member itself is destroyed, so no installed port
    // outlives the fake.
    ~PreferencesTest() override
    {
        GamePreference::purgeSharedGamePreference();
        GamePreferenceBaseObjc::purgeSharedPreference();
        engine2d::SimpleAudioEngine::end();
        engine2d::audio::AudioSession::sharedInstance().setOtherAudioPlaying(false);
        engine2d::MainThreadQueue::drain();
        UserDefaults::resetStandardUserDefaults();
        ShellPort::install(nullptr);
        HudPort::install(nullptr);
        unsetenv("XDG_MUSIC_DIR");
    }

    // A new process: the shared objects and the in-memory store are gone.
    static void restart()
    {
        GamePreference::purgeSharedGamePreference();
        GamePreferenceBaseObjc::purgeSharedPreference();
        UserDefaults::resetStandardUserDefaults();
    }

    static GamePreference* prefs() { return GamePreference::sharedGamePreference(); }
    static GamePreferenceBaseObjc* music() { return GamePreferenceBaseObjc::sharedPreference(); }
    static const std::string& backgroundFile()
    {
        return CDAudioManager::sharedManager()->backgroundMusic()->audioSourceFilePath();
    }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
    // A name with a space, matching the $HOME/My Music line the folder test writes.
    std::string musicFolder = home.path() + "/My Music";
    FakeMusicProviders services;
};

TEST_F(PreferencesTest, EmptyStoreGivesTheDefaults)
{
    GamePreference* p = prefs();
    EXPECT_TRUE(p->playMusic);
    EXPECT_TRUE(p->playEffect);
    EXPECT_TRUE(p->getRate());
    EXPECT_FLOAT_EQ(p->effectVolume, 1.0f);
    EXPECT_FLOAT_EQ(p->musicVolume, 1.0f);
    EXPECT_FALSE(p->getUseAcceler());
    EXPECT_FALSE(p->getHaveSaveData());
    EXPECT_FALSE(p->getCloseLocalPush()); // the constructor's true does not survive the load
    EXPECT_EQ(p->getStartupCount(), 0);
    EXPECT_EQ(p->currentMusicPlayType, 0);
}

TEST_F(PreferencesTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot)
{
    GamePreference* p = prefs();
    p->setUseAcceler(true);
    p->setCloseLocalPush(true);
    p->setStartupCount(7);
    p->setRate(false);
    p->playEffect = false;
    p->currentMusicPlayType = 2;
    p->save();
    // Flushes the saved values; after the restart the startup count reads 7, not the unsaved 8,
    // while the 0.3 volume written by its own setter survives.
    synchronizeSettings();
    p->setStartupCount(8); // changed, never saved
    p->setMusicVolume(0.3f); // written and flushed by itself

    restart();
    p = prefs();
    EXPECT_TRUE(p->getUseAcceler());
    EXPECT_TRUE(p->getCloseLocalPush());
    // The stored key is spelled colseLocalPush, and this checks that exact key.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().hasKey("colseLocalPush"));
    EXPECT_EQ(p->getStartupCount(), 7);
    EXPECT_FALSE(p->getRate());
    EXPECT_FALSE(p->playEffect);
    EXPECT_EQ(p->currentMusicPlayType, 2);
    EXPECT_FLOAT_EQ(p->musicVolume, 0.3f);
    // Never set, so it reads the default 1.0.
    EXPECT_FLOAT_EQ(p->effectVolume, 1.0f);
}

TEST_F(PreferencesTest, SwitchesReachTheMusicObjectAndVolumesTheStoreAtOnce)
{
    prefs()->setPlayMusic(false);
    prefs()->setEffectVolume(0.25f);
    EXPECT_FALSE(music()->playMusic());
    EXPECT_FLOAT_EQ(music()->effectVolume(), 0.25f);
    // The volume setter writes the store at once.
    EXPECT_FLOAT_EQ(getFloatSetting("EffectVolume", 1.0f), 0.25f);
    // The switch itself is not saved until the music switch is.
    EXPECT_TRUE(getBoolSetting("playMusic", true));
    // The second argument true saves the switch, so after the restart both the store and the
    // reloaded preferences read false.
    prefs()->setMusicEnable(false, true);
    restart();
    EXPECT_FALSE(getBoolSetting("playMusic", true));
    EXPECT_FALSE(prefs()->playMusic);
}

TEST_F(PreferencesTest, DefaultMusicFollowsTheStage)
{
    struct Case {
        int stage;
        const char* file;
    };
    // Stage 0, meaning no scene shown, plays the same file as stage 1; stages 2 and 3 pick music_6
    // and music_3.
    for (const Case& c : { Case { 0, "music_1.mp3" }, Case { 1, "music_1.mp3" }, Case { 2, "music_6.mp3" },
             Case { 3, "music_3.mp3" } }) {
        services.stage = c.stage;
        playOSTMusic();
        EXPECT_EQ(backgroundFile(), c.file) << c.stage;
        EXPECT_TRUE(CDAudioManager::sharedManager()->isBackgroundMusicPlaying());
        EXPECT_EQ(CDAudioManager::sharedManager()->mode(), engine2d::audio::kAMM_FxPlusMusic);
    }
}

// Across these tests the panel state is type * 2 + 1 while music plays and type * 2 + 2 while it
// is off or paused: type 0 gives 1 and 2, type 1 gives 3 and 4, type 2 paused gives 6.
TEST_F(PreferencesTest, PanelStatesFollowTheSwitchAndTheType)
{
    setMusicEnableNeedSave(true, false);
    EXPECT_EQ(services.states.back(), 1);
    setMusicEnableNeedSave(false, false);
    EXPECT_EQ(services.states.back(), 2);

    // Special music is for Japanese only: elsewhere the button only redraws.
    playTM33Music();
    // Without the Japanese language the type stays 0 and the panel is only redrawn with the same
    // state 2.
    EXPECT_EQ(music()->currentMusicType(), 0);
    EXPECT_EQ(services.states.back(), 2);
    services.language = 3;
    setenv("VELORIN_LANGUAGE", "ja", 1);
    playTM33Music();
    // Unset straight after the call so the language does not reach later tests.
    unsetenv("VELORIN_LANGUAGE");
    EXPECT_EQ(music()->currentMusicType(), 1);
    EXPECT_EQ(backgroundFile(), "music_01_jp.mp3");
    EXPECT_EQ(services.states.back(), 4);
    // The chosen type is also written to the store as currentMusicPlayType.
    EXPECT_EQ(getIntegerSetting("currentMusicPlayType", -1), 1);

    // With the music switched off, resuming changes nothing.
    music()->setPlayMusic(false);
    music()->resumePlayMusic();
    EXPECT_FALSE(music()->playingBackgroundMusic());
    // State 4 is type 1 with music off, per the pattern above.
    EXPECT_EQ(music()->currentMusicState(), 4);
}

TEST_F(PreferencesTest, NextWithAnEmptyLibrarySkipsToTheDefaultMusic)
{
    // The music folder exists but is empty, so selecting finds nothing and the user-music type
    // stays unavailable.
    EXPECT_FALSE(selectUserMusicFiles());
    EXPECT_FALSE(music()->isTypeAvailable(GamePreferenceBaseObjc::kUserMusic));
    // Paused, from type 0: types 1 and 2 are unavailable, so back to 0.
    playNextMusic();
    EXPECT_EQ(music()->currentMusicType(), 0);
    EXPECT_EQ(backgroundFile(), "music_1.mp3");
    EXPECT_TRUE(CDAudioManager::sharedManager()->isBackgroundMusicPlaying());
    EXPECT_EQ(getIntegerSetting("currentMusicPlayType", -1), 0);
}

TEST_F(PreferencesTest, NextWhileMusicPlaysStepsToTheNextKind)
{
    services.language = 3;
    setMusicEnableNeedSave(true, false);
    ASSERT_TRUE(music()->playingBackgroundMusic());
    // Language 3 makes type 1 available, so from type 0 with music playing, next steps to it and
    // the panel shows 3.
    playNextMusic();
    EXPECT_EQ(music()->currentMusicType(), 1);
    EXPECT_TRUE(music()->playingBackgroundMusic());
    EXPECT_EQ(services.states.back(), 3);
}

TEST_F(PreferencesTest, PlayersOwnMusicComesFromTheMusicFolder)
{
    velorin_test::writeClip(musicFolder + "/b.ogg", velorin_test::oggVorbis(), 2, 44100, 1.0);
    std::filesystem::create_directories(musicFolder + "/album");
    velorin_test::writeClip(musicFolder + "/album/a.mp3", velorin_test::mp3(), 1, 44100, 1.0);
    // One sound at the top, one in a subfolder and a text file: the listing finds both sounds,
    // reaching into album, leaves out the text file, and puts album/a.mp3 before b.ogg.
    std::ofstream(musicFolder + "/cover.txt") << "not a sound";

    const std::vector<std::string> expected = { musicFolder + "/album/a.mp3", musicFolder + "/b.ogg" };
    EXPECT_EQ(UserMusicPlayer::listMusicFiles(), expected);
    ASSERT_TRUE(selectUserMusicFiles());
    EXPECT_TRUE(music()->isTypeAvailable(GamePreferenceBaseObjc::kUserMusic));

    playOSTMusic();
    // Switching to the player's own music stops the game's background music and plays the first
    // listed file on channel 1.
    changeToUseriPodMusic();
    UserMusicPlayer* player = music()->currentRootViewController();
    EXPECT_EQ(music()->currentMusicType(), 2);
    EXPECT_EQ(player->playbackState(), UserMusicPlayer::kPlaying);
    EXPECT_FALSE(CDAudioManager::sharedManager()->isBackgroundMusicPlaying());
    EXPECT_EQ(CDAudioManager::sharedManager()->audioSourceForChannel(1)->audioSourceFilePath(), expected[0]);

    // Next within the player's own music steps to the next track.
    playNextMusic();
    EXPECT_EQ(player->currentItem(), 1);
    EXPECT_EQ(CDAudioManager::sharedManager()->audioSourceForChannel(1)->audioSourceFilePath(), expected[1]);
    EXPECT_TRUE(CDAudioManager::sharedManager()->audioSourceForChannel(1)->isPlaying());

    music()->pausePlayMusic();
    EXPECT_EQ(player->playbackState(), UserMusicPlayer::kPaused);
    // Paused with type 2 gives 6.
    EXPECT_EQ(services.states.back(), 6);
}

// Choosing the game's music again stops the player's own, so that the music
// switch then silences everything.
TEST_F(PreferencesTest, TheGamesMusicChosenAgainStopsThePlayersOwn)
{
    velorin_test::writeClip(musicFolder + "/own.ogg", velorin_test::oggVorbis(), 2, 44100, 1.0);
    services.language = 3;
    struct Case {
        const char* name;
        void (*choose)();
        const char* file;
    };
    const Case cases[] = {
        { "default music", playOSTMusic, "music_1.mp3" },
        { "special music", playTM33Music, "music_01_jp.mp3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round selects and starts the player's music again, since the previous round's
        // choice stopped it.
        ASSERT_TRUE(selectUserMusicFiles());
        changeToUseriPodMusic();
        UserMusicPlayer* player = music()->currentRootViewController();
        ASSERT_EQ(player->playbackState(), UserMusicPlayer::kPlaying);

        setenv("VELORIN_LANGUAGE", "ja", 1);
        c.choose();
        unsetenv("VELORIN_LANGUAGE");
        CDAudioManager* manager = CDAudioManager::sharedManager();
        EXPECT_NE(player->playbackState(), UserMusicPlayer::kPlaying);
        EXPECT_FALSE(manager->audioSourceForChannel(1)->isPlaying());
        EXPECT_EQ(backgroundFile(), c.file);
        EXPECT_TRUE(manager->isBackgroundMusicPlaying());

        // Switching off with saving silences both the background music and channel 1; switching
        // back on below readies the next round.
        setMusicEnableNeedSave(false, true);
        EXPECT_FALSE(manager->isBackgroundMusicPlaying());
        EXPECT_FALSE(manager->audioSourceForChannel(1)->isPlaying());
        EXPECT_EQ(services.states.back(), music()->currentMusicType() * 2 + 2);
        setMusicEnableNeedSave(true, true);
    }
}

TEST_F(PreferencesTest, MusicFolderComesFromUserDirsOrHome)
{
    unsetenv("XDG_MUSIC_DIR");
    // HOME is saved first and restored at the end, since the test points it at the temporary home.
    const std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string config = home.path() + "/config";
    std::filesystem::create_directories(config);
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // With no XDG_MUSIC_DIR and no user-dirs.dirs file, the folder falls back to $HOME/Music.
    EXPECT_EQ(UserMusicPlayer::musicFolder(), home.path() + "/Music");
    std::ofstream(config + "/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/My Music\"\n";
    // Once user-dirs.dirs names $HOME/My Music, the folder is that line with $HOME expanded, the
    // same path the fixture uses.
    EXPECT_EQ(UserMusicPlayer::musicFolder(), musicFolder);
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", previousHome.c_str(), 1);
}

} // namespace
