// The generated resource bundle, read through the engine's own resolver and
// readers: sheets, animation files, data property lists, tables, the
// enciphered chest data and sounds; and the same bytes on every run.
#include "analytics/CGameDataManager.h"
#include "assets/bundle/Bundle.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/sprites/SpriteData.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempBundle.h"

#include <json/json.h>
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The readers look at the bundle the build made; one test makes another and
// compares the two.
class BundleTest : public velorin_test::EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        ASSERT_TRUE(fs::is_directory(built));
        const char* previous = std::getenv("VELORIN_BUNDLE");
        hadPrevious = previous != nullptr;
        if (previous)
            previousBundle = previous;
        setenv("VELORIN_BUNDLE", built.c_str(), 1);
        saved = deviceProfile();
    }
    void TearDown() override
    {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgePlistDataCache();
        SpriteData::purgeCache();
        setDeviceProfile(saved);
        if (hadPrevious)
            setenv("VELORIN_BUNDLE", previousBundle.c_str(), 1);
        else
            unsetenv("VELORIN_BUNDLE");
        EngineGLTest::TearDown();
    }

    const std::string built = VELORIN_BUILT_BUNDLE;
    DeviceProfile saved;
    bool hadPrevious = false;
    std::string previousBundle;
};

const DeviceProfile kRetinaDevices[] = {{false, 2.0f}, {true, 2.0f}};

TEST_F(BundleTest, ARunGivesTheBytesOfTheBuildsBundle)
{
    // The build made its bundle with the same generator in another run.
    velorin_test::TempBundle bundle;
    std::string problem;
    ASSERT_TRUE(assets::makeBundle(bundle.path(), problem)) << problem;
    std::map<std::string, fs::path> ours, theirs;
    for (const auto& entry : fs::directory_iterator(bundle.path()))
        ours[entry.path().filename().string()] = entry.path();
    for (const auto& entry : fs::directory_iterator(built))
        theirs[entry.path().filename().string()] = entry.path();
    ASSERT_EQ(ours.size(), theirs.size());
    for (const auto& [name, path] : ours) {
        ASSERT_TRUE(theirs.count(name)) << name;
        EXPECT_TRUE(contents(path) == contents(theirs[name])) << name << " differs between runs";
    }
}

TEST_F(BundleTest, RefusesAFolderItDidNotMake)
{
    velorin_test::TempBundle other;
    std::ofstream(other.path() + "/notes.txt") << "mine";
    std::string problem;
    EXPECT_FALSE(assets::makeBundle(other.path(), problem));
    EXPECT_TRUE(fs::exists(other.path() + "/notes.txt")) << "a folder the tool did not make is left alone";
}

TEST_F(BundleTest, SheetsLoadThroughTheFrameCacheOnEveryRetinaDevice)
{
    const std::vector<std::pair<const char*, std::vector<const char*>>> sheets = {
        {"cannon.plist", {"actor_cannon1_11.png", "actor_cannon1_72.png", "actor_cannon1_102.png",
                          "actor_cannon_jiguang_02.png", "ui_prop_jiantou01_4.png"}},
        {"jindun.plist", {"jindun_40_01.png", "jindun_60_04.png"}},
        {"help_ui.plist", {"finger_0002.png", "circle_0006.png"}},
        {"UI_GameMenuLayer.plist", {"ui_button_01.png", "Selected_Effects_08.png", "ui_text_40.png",
                                    "button_prop_zidan_06_2.png", "font_teach_04.png"}},
        {"AchieveIconTP.plist", {"icon_ach_047.png", "icon_ach_001_gray.png"}},
        {"UI_DailyReward.plist", {"jiangli_jindutiao_02.png", "hengzhuanbi0004.png"}},
        {"weaponLevinStorm.plist", {"weaponLevinStorm.png"}},
        {"ui_shop.plist", {"ui_pur_buton_08-2.png", "ui_shop_zidan_02_1.png"}},
        {"chestopensprite.plist", {"chestopen8.png"}},
    };
    for (const DeviceProfile& device : kRetinaDevices) {
        setDeviceProfile(device);
        for (const auto& [sheet, frames] : sheets) {
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
            for (const char* name : frames) {
                CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
                ASSERT_NE(frame, nullptr) << sheet << " lacks " << name << (device.tablet ? " on the tablet" : "");
                EXPECT_GT(frame->getRect().size.width, 0);
                EXPECT_NE(frame->getTexture(), nullptr);
            }
        }
        // The progress fill is cut from its texture's origin.
        const CCRect fill = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("jiangli_jindutiao_02.png")->getRectInPixels();
        EXPECT_EQ(fill.origin.x, 0);
        EXPECT_EQ(fill.origin.y, 0);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
}

TEST_F(BundleTest, EveryFrameNameIsInExactlyOneSheet)
{
    std::map<std::string, std::string> sheetOf;
    for (const auto& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".plist" || name.find("-hd.plist") == std::string::npos)
            continue;
        CCDictionary* description = CCDictionary::createWithContentsOfFileNoAutorelease(entry.path().c_str());
        if (auto* frames = dynamic_cast<CCDictionary*>(description->objectForKey("frames"))) {
            for (const CCDictElement& element : *frames) {
                auto [at, added] = sheetOf.emplace(element.getStrKey(), name);
                EXPECT_TRUE(added) << element.getStrKey() << " is in " << at->second << " and " << name;
            }
        }
        description->release();
    }
    EXPECT_GT(sheetOf.size(), 300u);
}

TEST_F(BundleTest, ImagesResolveToTheDevicesArt)
{
    const char* images[] = {"bj01_01.png", "bj03_01.png", "bgblur01_03.png", "FishActor-Small.png", "FishActor-Shark.png",
                            "Item-chaojiwuqi.png", "bullet10.png", "butterfly.png", "prizenum.png",
                            "ui_shop_num_01.png", "numFreeCannon.png", "ui_button_17.png", "missing-texture.png",
                            "AchieveIconTP.png", "logo_title.png"};
    for (const DeviceProfile& device : kRetinaDevices) {
        setDeviceProfile(device);
        for (const char* image : images) {
            const std::string path = CCFileUtils::fullPathFromRelativePath(image);
            EXPECT_NE(path.find(device.tablet ? "-ipadhd.png" : "-hd.png"), std::string::npos) << image;
            EXPECT_TRUE(fs::exists(path)) << image;
        }
    }
}

TEST_F(BundleTest, AnimationFilesReadWithTheirRules)
{
    const char* fish[] = {"shark", "gshayu", "lantern", "progy", "ray", "chelonian", "amphiprion", "croaker", "bream",
                          "angelfish", "smallfishactor", "puffer", "marlins", "gmarlins", "grouper", "pomfret",
                          "JadePerch", "goldentrout"};
    for (const char* name : fish) {
        SpriteData* data = SpriteData::cachedData(name);
        ASSERT_NE(data, nullptr) << name;
        ASSERT_GE(data->animations().size(), 2u) << name;
        EXPECT_TRUE(data->animations()[0].loop) << name << " swims on";
        EXPECT_FALSE(data->animations()[1].loop) << name << " dies once";
        for (const SpriteData::Frame& frame : data->frames()) {
            EXPECT_TRUE(frame.hasCollision) << name;
            EXPECT_GE(frame.collision.rects.size(), 1u) << name;
            EXPECT_LE(frame.collision.rects.size(), 5u) << name << ": a fish has at most five hit boxes";
            EXPECT_FALSE(frame.points.empty()) << name << " needs marker points";
        }
    }
    SpriteData* puffer = SpriteData::cachedData("puffer");
    ASSERT_GE(puffer->animations().size(), 5u);
    EXPECT_FALSE(puffer->animations()[2].loop);
    EXPECT_FALSE(puffer->animations()[4].loop);

    SpriteData* weapons = SpriteData::cachedData("Item-chaojiwuqi");
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->animations().size(), 25u);
    for (int net : {0, 6, 14, 20, 21})
        EXPECT_FALSE(weapons->animations()[static_cast<std::size_t>(net)].loop) << net;
    for (int shot : {7, 13, 22, 24})
        EXPECT_TRUE(weapons->animations()[static_cast<std::size_t>(shot)].loop) << shot;
    SpriteData* ten = SpriteData::cachedData("bullet10");
    ASSERT_NE(ten, nullptr);
    ASSERT_EQ(ten->animations().size(), 25u);
    EXPECT_FALSE(ten->animations()[9].loop);
    EXPECT_FALSE(ten->animations()[23].loop);
    for (const char* item : {"ghaixing", "coin", "nihongdeng", "chest", "bullet", "weapon_lightning_effect3_12",
                             "Levin_explosion", "weapon_harpoon", "xuanwo-hd"})
        EXPECT_NE(SpriteData::cachedData(item), nullptr) << item;
}

TEST_F(BundleTest, DataFilesReadAsTheGameReadsThem)
{
    for (int stage = 1; stage <= 3; ++stage) {
        const std::string name = "sceneSetting" + std::to_string(stage) + ".plist";
        CCDictionary* setting = CCFileUtils::dictionaryWithContentsOfFile(name.c_str());
        EXPECT_STREQ(setting->valueForKey("useNewPath")->getCString(), "1") << name;
        EXPECT_STREQ(setting->valueForKey("oddNumber")->getCString(), stage == 2 ? "2" : "1") << name;
        setting->release();
    }
    CCDictionary* probability = CCFileUtils::dictionaryWithContentsOfFile("probability.plist");
    for (const char* stage : {"stage1", "stage2", "stage3"}) {
        auto* rows = dynamic_cast<CCArray*>(probability->objectForKey(stage));
        ASSERT_NE(rows, nullptr) << stage;
        auto* last = static_cast<CCArray*>(rows->objectAtIndex(rows->count() - 1));
        EXPECT_STREQ(static_cast<CCString*>(last->objectAtIndex(1))->getCString(), "100") << stage;
    }
    probability->release();

    CCArray* achievements = CCFileUtils::arrayWithContentsOfFile("Achievement.plist");
    EXPECT_EQ(achievements->count(), 47u);
    achievements->release();
    CCArray* chestFish = CCFileUtils::arrayWithContentsOfFile("ChestFish.plist");
    const unsigned chestRows = chestFish->count();
    EXPECT_GE(chestRows, 1u);
    chestFish->release();

    // The enciphered chest data holds a prize list of twelve per chest row.
    std::string text, json;
    CGameDataManager files;
    ASSERT_TRUE(files.ReadFile((built + "/ChestFish.num").c_str(), text));
    ASSERT_TRUE(files.Crypt(text.c_str(), json, CGameDataManager::kDecipher, nullptr));
    Json::Value root;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(json.data(), json.data() + json.size(), &root, nullptr)) << json;
    ASSERT_GE(root["root"].size(), chestRows);
    for (const Json::Value& chest : root["root"])
        EXPECT_GE(chest["Reward"].size(), 12u);

    for (const char* track : {"Track1_1.plist", "Track1_25.plist", "Track2_4.plist", "Track2_21.plist"}) {
        CCDictionary* paths = CCFileUtils::dictionaryWithContentsOfFile(track);
        auto* first = dynamic_cast<CCDictionary*>(paths->objectForKey("Path1"));
        ASSERT_NE(first, nullptr) << track;
        auto* radius = dynamic_cast<CCArray*>(first->objectForKey("Radius"));
        ASSERT_NE(radius, nullptr) << track;
        EXPECT_GT(radius->count(), 0u) << track;
        paths->release();
    }
    for (const char* library : {"track101.tracklib", "track304.tracklib", "BeginGame.tracklib"}) {
        CCDictionary* tracks = CCFileUtils::dictionaryWithContentsOfFile(library);
        EXPECT_NE(tracks->objectForKey("shipTrack"), nullptr) << library;
        EXPECT_NE(tracks->objectForKey("screenData"), nullptr) << library;
        tracks->release();
    }
    CCDictionary* strings = CCFileUtils::dictionaryWithContentsOfFile("LocalizedString.plist");
    EXPECT_STREQ(strings->valueForKey("Tutorial Text Step 1")->getCString(), "Tap the water to shoot.");
    strings->release();
}

TEST_F(BundleTest, TablesAreOneLineOfCarriageReturnRecords)
{
    const std::vector<std::pair<const char*, std::size_t>> tables = {
        {"attackTable.csv", 31}, {"fishTable.csv", 14}, {"incentiveTable.csv", 1}};
    for (const auto& [name, commas] : tables) {
        const std::string text = contents(fs::path(built) / name);
        EXPECT_EQ(text.find('\n'), std::string::npos) << name;
        EXPECT_LT(text.size(), 4096u) << name;
        const std::string header = text.substr(0, text.find('\r'));
        EXPECT_EQ(static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')), commas) << name;
        EXPECT_EQ(text.find("\r\r"), std::string::npos) << name << ": two carriage returns end the table";
    }
}

TEST_F(BundleTest, SoundsDecode)
{
    for (const char* name : {"music_1.mp3", "bgm_fire.aif", "bgm_rayover.wav", "bgm_box.ogg",
                             "3secondscountdown.caf", "turnFailed.mp3"}) {
        SF_INFO info {};
        SNDFILE* file = sf_open((built + "/" + name).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << name << ": " << sf_strerror(nullptr);
        EXPECT_GT(info.frames, 1000) << name;
        sf_close(file);
    }
    SF_INFO wav {};
    SNDFILE* file = sf_open((built + "/LevinStorm_explode_sound.wav").c_str(), SFM_READ, &wav);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << "the WAV path reads 16-bit PCM only";
    sf_close(file);
}

} // namespace
