// The generated resource bundle, read through the engine's own resolver and
// readers: sheets, animation files, data property lists, tables, the
// enciphered chest data, the daily chests' tables, the platform settings,
// sounds, bitmap fonts, particle effects and layouts; and the same bytes on
// every run.
#include "assets/bundle/Art.h"
#include "assets/bundle/Bundle.h"
#include "assets/bundle/Sheets.h"
#include "analytics/CGameDataManager.h"
#include "analytics/JsonParse.h"
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/sprites/SpriteData.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempBundle.h"

#include <json/json.h>
#include <sndfile.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode. If the file cannot be opened, the stream yields no characters and the
// result is empty, which makes a later decode or comparison fail.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The readers look at the bundle the build made; one test makes another and
// compares the two.
class BundleTest : public velorin_test::EngineGLTest {
protected:
    // Points VELORIN_BUNDLE at the built bundle and remembers whether the variable was set before
    // and to what, so TearDown can restore it exactly. The device profile is saved because most
    // tests switch it.
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // An assertion in SetUp stops the test before its body runs, so no test reads from a
        // bundle that is not there.
        ASSERT_TRUE(fs::is_directory(built));
        const char* previous = std::getenv("VELORIN_BUNDLE");
        hadPrevious = previous != nullptr;
        if (previous) {
            previousBundle = previous;
        }
        setenv("VELORIN_BUNDLE", built.c_str(), 1);
        saved = deviceProfile();
    }
    // Purges every cache that holds art or data loaded by name, so textures, frames, fonts or
    // animations resolved for one device or bundle cannot serve the next test. The profile and
    // environment are restored afterwards.
    void TearDown() override
    {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgePlistDataCache();
        CCLabelBMFont::purgeCachedData();
        SpriteData::purgeCache();
        setDeviceProfile(saved);
        if (hadPrevious) {
            setenv("VELORIN_BUNDLE", previousBundle.c_str(), 1);
        } else {
            unsetenv("VELORIN_BUNDLE");
        }
        EngineGLTest::TearDown();
    }

    // The path of the bundle the build produced, fixed when the tests are compiled.
    const std::string built = VELORIN_BUILT_BUNDLE;
    DeviceProfile saved;
    bool hadPrevious = false;
    std::string previousBundle;
};

// A phone and a tablet (tablet flag true), both at density 2; the resolver picks "-hd." files for
// the first and "-ipadhd." files for the second.
const DeviceProfile kRetinaDevices[] = { { false, 2.0f }, { true, 2.0f } };

// Regenerates the bundle into a temporary folder and compares it with the build's copy by relative
// path and by bytes.
TEST_F(BundleTest, ARunGivesTheBytesOfTheBuildsBundle)
{
    // The build made its bundle with the same generator in another run.
    velorin_test::TempBundle bundle;
    std::string problem;
    ASSERT_TRUE(assets::makeBundle(bundle.path(), problem)) << problem;
    std::map<std::string, fs::path> ours, theirs;
    for (const auto& entry : fs::recursive_directory_iterator(bundle.path())) {
        if (entry.is_regular_file()) {
            ours[fs::relative(entry.path(), bundle.path()).string()] = entry.path();
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        if (entry.is_regular_file()) {
            theirs[fs::relative(entry.path(), built).string()] = entry.path();
        }
    }
    // The counts are compared first, so a file that exists only in the build's copy also fails the
    // test, even when every file of ours is found there.
    ASSERT_EQ(ours.size(), theirs.size());
    for (const auto& [name, path] : ours) {
        ASSERT_TRUE(theirs.count(name)) << name;
        EXPECT_TRUE(contents(path) == contents(theirs[name])) << name << " differs between runs";
    }
}

// The contact-sheet writer removes pictures that this run did not keep, keeps the sheet it did
// keep, and leaves files that are not pictures untouched.
TEST_F(BundleTest, ContactSheetsOfAnEarlierRunThatAreNoLongerMadeGo)
{
    velorin_test::TempBundle contacts;
    std::ofstream(contacts.path() + "/retired-sheet.png") << "old art";
    std::ofstream(contacts.path() + "/notes.txt") << "mine";
    assets::Output out(contacts.path() + "/unused");
    // A 4×4 picture with an empty drawing is enough to mark "kept" as a sheet of this run.
    out.keepSheet("kept", { assets::Picture { "dot.png", 4, 4, [](cairo_t*, double, double) { } } });
    assets::writeContactSheets(out, contacts.path());
    assets::releaseFontCaches();
    EXPECT_TRUE(out.ok()) << out.problem();
    EXPECT_FALSE(fs::exists(contacts.path() + "/retired-sheet.png"));
    EXPECT_TRUE(fs::exists(contacts.path() + "/kept.png"));
    EXPECT_TRUE(fs::exists(contacts.path() + "/notes.txt")) << "only pictures are the tool's own";
}

// makeBundle refuses a folder holding files it did not write, and deletes nothing in it.
TEST_F(BundleTest, RefusesAFolderItDidNotMake)
{
    velorin_test::TempBundle other;
    std::ofstream(other.path() + "/notes.txt") << "mine";
    std::string problem;
    EXPECT_FALSE(assets::makeBundle(other.path(), problem));
    EXPECT_TRUE(fs::exists(other.path() + "/notes.txt")) << "a folder the tool did not make is left alone";
}

TEST_F(BundleTest, APictureWithoutADrawingOfItsOwnStopsTheRunByName)
{
    // No name falls back to a stand-in: an unknown one has no drawing, and
    // each way of writing pictures refuses it, naming it.
    const assets::Picture unknown = assets::interfacePicture("ui_no_such_frame_07.png", 40, 40);
    // An unknown name comes back with no draw function instead of a substitute drawing.
    EXPECT_FALSE(unknown.draw) << "an unknown name was given a drawing";
    const std::vector<std::pair<const char*, std::function<void(assets::Output&)>>> writers = {
        { "image", [&](assets::Output& out) { assets::writeImage(out, unknown); } },
        { "plain image", [&](assets::Output& out) { assets::writePlainImage(out, unknown); } },
        { "sheet",
            [&](assets::Output& out) {
                // The sheet mixes a known picture with the unknown one. The whole sheet must still
                // fail and write nothing, so a partly drawable sheet leaves no file behind.
                assets::writeSheet(out, "test_sheet", { assets::interfacePicture("ui_button_17.png", 40, 20), unknown });
            } },
    };
    for (const auto& [what, write] : writers) {
        velorin_test::TempBundle folder;
        assets::Output out(folder.path());
        write(out);
        EXPECT_FALSE(out.ok()) << what;
        EXPECT_NE(out.problem().find("ui_no_such_frame_07.png"), std::string::npos) << what << ": " << out.problem();
        // A fresh temporary folder per writer lets this check that the failed write left the
        // folder completely empty.
        EXPECT_TRUE(fs::is_empty(folder.path())) << what << " wrote a file for a picture it could not draw";
    }
}

// Loads each sheet on both devices and requires every listed frame to have a texture and a
// non-zero width.
TEST_F(BundleTest, SheetsLoadThroughTheFrameCacheOnEveryRetinaDevice)
{
    const std::vector<std::pair<const char*, std::vector<const char*>>> sheets = {
        { "cannon.plist",
            { "actor_cannon1_11.png", "actor_cannon1_72.png", "actor_cannon1_102.png",
                "actor_cannon_jiguang_02.png", "ui_prop_jiantou01_4.png" } },
        { "jindun.plist", { "jindun_40_01.png", "jindun_60_04.png" } },
        { "help_ui.plist", { "finger_0002.png", "circle_0006.png" } },
        { "UI_GameMenuLayer.plist",
            { "ui_button_01.png", "Selected_Effects_08.png", "ui_text_40.png", "button_prop_zidan_06_2.png",
                "font_teach_04.png", "font_teach_01_cn.png", "ui_main_LV_jp.png" } },
        { "AchieveIconTP.plist", { "icon_ach_047.png", "icon_ach_001_gray.png" } },
        { "UI_DailyReward.plist", { "jiangli_jindutiao_02.png", "hengzhuanbi0004.png" } },
        { "weaponLevinStorm.plist", { "weaponLevinStorm.png" } },
        { "ui_shop.plist", { "ui_pur_buton_08-2.png", "ui_shop_zidan_02_1.png" } },
        { "chestopensprite.plist", { "chestopen8.png" } },
        { "UI_GameShopLayer.plist", { "ui_shop_panel.png", "ui_shop_tab_weapon_2.png" } },
        // Captions the language resolver picks in Chinese and Japanese.
        { "UI_ShopText.plist",
            { "fonts_shop_title.png", "fonts_shop_title_cn.png", "fonts_shop_coins_jp.png" } },
        { "UI_GameMenuText.plist",
            { "ui_gameover_bg.png", "ui_fightpause_resume_1.png", "ui_gameover_restart_1_tr.png" } },
        { "UnLockLayerUI.plist", { "ui_unlock_lock.png" } },
    };
    for (const DeviceProfile& device : kRetinaDevices) {
        setDeviceProfile(device);
        for (const auto& [sheet, frames] : sheets) {
            // The plain sheet name is resolved to the current device's file, so the same list
            // exercises both the "-hd" and "-ipadhd" sheets.
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
            for (const char* name : frames) {
                CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
                ASSERT_NE(frame, nullptr)
                    << sheet << " lacks " << name << (device.tablet ? " on the tablet" : "");
                EXPECT_GT(frame->getRect().size.width, 0);
                EXPECT_NE(frame->getTexture(), nullptr);
            }
        }
        // The progress fill is cut from its texture's origin.
        const CCRect fill = CCSpriteFrameCache::sharedSpriteFrameCache()
                                ->spriteFrameByName("jiangli_jindutiao_02.png")
                                ->getRectInPixels();
        // The fill's rectangle in pixels must start at the texture's origin.
        EXPECT_EQ(fill.origin.x, 0);
        EXPECT_EQ(fill.origin.y, 0);
        // Purged per device so the tablet pass loads its own sheets instead of finding the phone's
        // frames already cached.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
}

// A frame in two sheets is drawn from whichever was loaded last. The one
// exception is the rank title, which the game-text sheet repeats for the
// how-to-play screen (opened from the main menu, before the play sheet that
// holds it is loaded); neither sheet is ever unloaded.
TEST_F(BundleTest, EveryFrameNameIsInExactlyOneSheet)
{
    // The one allowed repeat: frames starting with ui_text_30 when they come from the game-text
    // sheet.
    const auto repeatsTheRankTitle = [](const std::string& frame, const std::string& sheet) {
        return sheet == "UI_GameText-hd.plist" && frame.rfind("ui_text_30", 0) == 0;
    };
    std::map<std::string, std::string> sheetOf;
    for (const auto& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        // Only phone sheets are scanned: "-hd.plist" does not occur inside "-ipadhd.plist" because
        // of the "d" before "hd", so each frame is counted once per device set.
        if (entry.path().extension() != ".plist" || name.find("-hd.plist") == std::string::npos) {
            continue;
        }
        CCDictionary* description = CCDictionary::createWithContentsOfFileNoAutorelease(entry.path().c_str());
        // A property list without a "frames" dictionary is data, not a sheet, and is skipped.
        if (auto* frames = dynamic_cast<CCDictionary*>(description->objectForKey("frames"))) {
            for (const CCDictElement& element : *frames) {
                if (repeatsTheRankTitle(element.getStrKey(), name)) {
                    continue;
                }
                // emplace fails when the name was already recorded; the message then names both
                // sheets holding it.
                auto [at, added] = sheetOf.emplace(element.getStrKey(), name);
                EXPECT_TRUE(added) << element.getStrKey() << " is in " << at->second << " and " << name;
            }
        }
        description->release();
    }
    // The lower bound shows that the scan found the sheets at all, so an empty or wrongly filtered
    // folder cannot pass.
    EXPECT_GT(sheetOf.size(), 300u);
}

TEST_F(BundleTest, TheBuildMakesAContactSheetPerSpriteSheet)
{
    // Beside the bundle: one picture per sheet, for people checking the art.
    const fs::path contacts = fs::path(built).parent_path() / "contact-sheets";
    std::size_t sheets = 0;
    for (const auto& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        // The second condition requires "-hd.plist" (9 characters) to end the name. For
        // "cannon-hd.plist", the suffix sits at 6 and 6 + 9 = 15, the name's length.
        const std::size_t suffix = name.rfind("-hd.plist");
        if (suffix == std::string::npos || suffix + 9 != name.size()) {
            continue;
        }
        CCDictionary* description = CCDictionary::createWithContentsOfFileNoAutorelease(entry.path().c_str());
        const bool isSheet = description->objectForKey("frames") != nullptr;
        description->release();
        if (!isSheet) {
            continue;
        }
        ++sheets;
        // The contact sheet is named by the sheet's stem, so "cannon-hd.plist" is checked against
        // "cannon.png". A missing file reads as empty and fails the decode below.
        const std::string bytes = contents(contacts / (name.substr(0, suffix) + ".png"));
        ImageCodec::Picture picture;
        ASSERT_TRUE(ImageCodec::decodePng(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture))
            << name;
        // A height above 100 shows that the picture holds rows of frames, not a placeholder.
        EXPECT_GT(picture.height, 100) << name;
    }
    EXPECT_GT(sheets, 30u);
}

TEST_F(BundleTest, ImagesResolveToTheDevicesArt)
{
    const char* images[] = { "bj01_01.png", "bj03_01.png", "bgblur01_03.png", "FishActor-Small.png",
        "FishActor-Shark.png", "Item-chaojiwuqi.png", "bullet10.png", "butterfly.png", "prizenum.png",
        "ui_shop_num_01.png", "numFreeCannon.png", "ui_button_17.png", "missing-texture.png",
        "AchieveIconTP.png", "logo_title.png", "UnLockLayerUI.png", "MainBg.jpg", "loading_bar.png",
        "ui_skip_1_cn.png", "ui_2p_002_jp.png" };
    for (const DeviceProfile& device : kRetinaDevices) {
        setDeviceProfile(device);
        for (const char* image : images) {
            // The resolver must add the device's suffix before the extension ("-hd." on the phone,
            // "-ipadhd." on the tablet), including for the JPEG and the language-tagged names, and
            // the file must exist.
            const std::string path = CCFileUtils::fullPathFromRelativePath(image);
            EXPECT_NE(path.find(device.tablet ? "-ipadhd." : "-hd."), std::string::npos) << image;
            EXPECT_TRUE(fs::exists(path)) << image;
        }
    }
}

// A decode failure is recorded as a test failure, but the possibly empty picture is still
// returned, so callers go on and check what they can.
ImageCodec::Picture decodedImage(const std::string& path)
{
    const std::string bytes = contents(path);
    ImageCodec::Picture picture;
    EXPECT_TRUE(ImageCodec::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture))
        << path;
    return picture;
}

// Phone art is 960×640 and tablet art 2048×1536. Every backdrop must match its device's screen
// exactly and be opaque in all four corners.
TEST_F(BundleTest, StageBackdropsFillTheScreenOfEveryDevice)
{
    // Backdrops are drawn unscaled from the lower-left corner: each device's
    // art must cover its whole screen (standard density halves these).
    const struct {
        DeviceProfile device;
        int width, height;
    } screens[] = { { { false, 2.0f }, 960, 640 }, { { true, 2.0f }, 2048, 1536 } };
    const char* backdrops[] = { "bj01_01.png", "bj02_01.png", "bj03_01.png", "bgblur01_01.png",
        "bgblur02_01.png", "bgblur03_01.png", "bgblur01_03.png", "Default-Landscape.png",
        "ui_background_normal.png" };
    for (const auto& screen : screens) {
        setDeviceProfile(screen.device);
        for (const char* name : backdrops) {
            const ImageCodec::Picture picture
                = decodedImage(CCFileUtils::fullPathFromRelativePath(name));
            EXPECT_EQ(picture.width, screen.width) << name;
            EXPECT_EQ(picture.height, screen.height) << name;
            // When nothing was decoded (already reported), there are no pixels to test.
            if (picture.rgba.empty()) {
                continue;
            }
            for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { picture.width - 1, 0 },
                     std::pair { 0, picture.height - 1 }, std::pair { picture.width - 1, picture.height - 1 } }) {
                // Index of a pixel's alpha byte in RGBA rows. For the phone's top-right corner of
                // the last row, (639 × 960 + 959) × 4 + 3 = 2457599, the last byte of the
                // 2457600-byte buffer.
                EXPECT_EQ(picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3], 255)
                    << name << " leaves the screen's corner " << x << "," << y << " uncovered";
            }
        }
    }
}

// Compares the mean colours of the three stage backdrops. Each pair must differ by more than 30,
// measured as the sum of absolute channel differences.
TEST_F(BundleTest, EachStageHasASeaOfItsOwn)
{
    // The mean colour of each stage's backdrop: three different seas, not
    // one picture under three names.
    std::vector<std::array<double, 3>> means;
    for (const char* name : { "bj01_01-hd.png", "bj02_01-hd.png", "bj03_01-hd.png" }) {
        const ImageCodec::Picture picture = decodedImage(built + "/" + name);
        std::array<double, 3> mean {};
        const std::size_t pixels = picture.rgba.size() / 4;
        for (std::size_t i = 0; i < pixels; ++i) {
            for (int c = 0; c < 3; ++c) {
                mean[static_cast<std::size_t>(c)] += picture.rgba[i * 4 + static_cast<std::size_t>(c)];
            }
        }
        for (double& channel : mean) {
            // Dividing by at least 1 keeps a picture that failed to decode from dividing by zero;
            // its mean stays 0.
            channel /= std::max<std::size_t>(1, pixels);
        }
        means.push_back(mean);
    }
    for (std::size_t a = 0; a < means.size(); ++a) {
        for (std::size_t b = a + 1; b < means.size(); ++b) {
            double distance = 0;
            for (int c = 0; c < 3; ++c) {
                // For example, means of (20, 60, 120) and (30, 80, 100) give 10 + 20 + 20 = 50,
                // which passes.
                distance += std::fabs(means[a][static_cast<std::size_t>(c)] - means[b][static_cast<std::size_t>(c)]);
            }
            EXPECT_GT(distance, 30) << "stages " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
}

// These pictures are read from their plain paths in the bundle, including one inside a subfolder,
// and their exact pixel sizes are checked.
TEST_F(BundleTest, PlatformViewImagesKeepTheirPlainNamesAndSizes)
{
    // The platform views read these without the resolver.
    const std::tuple<const char*, int, int> images[]
        = { { "tmm_title_horizontal.png", 460, 32 }, { "tmm_title_vertical_ipad.png", 492, 64 },
              { "tmm_btn_close_clicked.png", 31, 31 }, { "tmm_btn_close_normal_ipad.png", 61, 61 },
              { "button_b2b_go_01.png", 72, 72 }, { "TessimoAdRes.bundle/close_button.png", 30, 30 } };
    for (const auto& [name, width, height] : images) {
        const std::string bytes = contents(fs::path(built) / name);
        ImageCodec::Picture picture;
        ASSERT_TRUE(ImageCodec::decodePng(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture))
            << name;
        EXPECT_EQ(picture.width, width) << name;
        EXPECT_EQ(picture.height, height) << name;
    }
}

TEST_F(BundleTest, SmallArtStaysTheSizeOfWhatItSitsBeside)
{
    // The clock's colon sits between two cells of its digits and must not
    // stand taller than them; the dialog's ornament sits on its board's edge
    // and must not be a second board.
    const struct {
        const char* part;
        const char* beside;
        bool sameHeight; // else at most a third of the neighbour's width
    } cases[] = {
        { "baoshiyu_shuzi_03-hd.png", "baoshiyu_shuzi_02-hd.png", true },
        { "ui_teach_002_1-hd.png", "ui_teach_002-hd.png", false },
        { "ui_teach_002_1-ipadhd.png", "ui_teach_002-ipadhd.png", false },
    };
    for (const auto& c : cases) {
        const ImageCodec::Picture part = decodedImage((fs::path(built) / c.part).string());
        const ImageCodec::Picture beside = decodedImage((fs::path(built) / c.beside).string());
        if (c.sameHeight) {
            EXPECT_EQ(part.height, beside.height) << c.part;
        } else {
            // At most a third of the neighbour's width: next to a board 300 pixels wide, the
            // ornament may be up to 100.
            EXPECT_LE(part.width * 3, beside.width) << c.part;
        }
    }
}

// Each caption picture carries its English text, and that text must have a non-empty translation
// in all three language suffixes.
TEST_F(BundleTest, DialogButtonCaptionsSayWhatTheirButtonsDoInEveryLanguage)
{
    // 03 stands on the button that does what a dialog asks (enter the shop,
    // skip the tutorial, buy) or closes a notice, 04 on the one that
    // declines, in every dialog that uses them.
    const struct {
        const char* caption;
        const char* words;
    } cases[] = {
        { "font_teach_01.png", "Start" },
        { "font_teach_02.png", "Skip tutorial" },
        { "font_teach_03.png", "OK" },
        { "font_teach_04.png", "Cancel" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(assets::interfacePicture(c.caption, 110, 30).text, c.words) << c.caption;
        for (const char* language : { "_cn", "_tr", "_jp" }) {
            EXPECT_FALSE(assets::translatedCaption(c.words, language).empty()) << c.words << language;
        }
    }
    // The laser-storage offer says what its OK buys.
    CCDictionary* english = CCFileUtils::dictionaryWithContentsOfFile("LocalizedString.plist");
    // The English offer must mention storage and must not mention coins.
    const std::string offer = english->valueForKey("EnterShopBuy_FreeSave")->getCString();
    EXPECT_NE(offer.find("storage"), std::string::npos) << offer;
    EXPECT_EQ(offer.find("coins"), std::string::npos) << offer;
    english->release();
}

// Every listed fish has a looping first animation and a one-shot second one. Every frame has
// between one and five hit boxes and at least one marker point.
TEST_F(BundleTest, AnimationFilesReadWithTheirRules)
{
    const char* fish[] = { "shark", "gshayu", "lantern", "progy", "ray", "chelonian", "amphiprion", "croaker",
        "bream", "angelfish", "smallfishactor", "puffer", "marlins", "gmarlins", "grouper", "pomfret",
        "JadePerch", "goldentrout" };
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
    // The puffer's third and fifth animations also play once.
    SpriteData* puffer = SpriteData::cachedData("puffer");
    ASSERT_GE(puffer->animations().size(), 5u);
    EXPECT_FALSE(puffer->animations()[2].loop);
    EXPECT_FALSE(puffer->animations()[4].loop);

    SpriteData* weapons = SpriteData::cachedData("Item-chaojiwuqi");
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->animations().size(), 25u);
    // The weapon file has exactly 25 animations. The listed net indexes play once and the listed
    // shot indexes loop; other indexes are not checked.
    for (int net : { 0, 6, 14, 20, 21 }) {
        EXPECT_FALSE(weapons->animations()[static_cast<std::size_t>(net)].loop) << net;
    }
    for (int shot : { 7, 13, 22, 24 }) {
        EXPECT_TRUE(weapons->animations()[static_cast<std::size_t>(shot)].loop) << shot;
    }
    SpriteData* ten = SpriteData::cachedData("bullet10");
    ASSERT_NE(ten, nullptr);
    ASSERT_EQ(ten->animations().size(), 25u);
    EXPECT_FALSE(ten->animations()[9].loop);
    EXPECT_FALSE(ten->animations()[23].loop);
    // These items only have to load through the animation cache.
    for (const char* item : { "ghaixing", "coin", "nihongdeng", "chest", "bullet",
             "weapon_lightning_effect3_12", "Levin_explosion", "weapon_harpoon", "xuanwo-hd" }) {
        EXPECT_NE(SpriteData::cachedData(item), nullptr) << item;
    }
}

TEST_F(BundleTest, DataFilesReadAsTheGameReadsThem)
{
    for (int stage = 1; stage <= 3; ++stage) {
        const std::string name = "sceneSetting" + std::to_string(stage) + ".plist";
        CCDictionary* setting = CCFileUtils::dictionaryWithContentsOfFile(name.c_str());
        EXPECT_STREQ(setting->valueForKey("useNewPath")->getCString(), "1") << name;
        // Values are read as strings. Stage 2 alone has oddNumber "2".
        EXPECT_STREQ(setting->valueForKey("oddNumber")->getCString(), stage == 2 ? "2" : "1") << name;
        setting->release();
    }
    // The last row of each stage's probability table must have "100" in its second column.
    CCDictionary* probability = CCFileUtils::dictionaryWithContentsOfFile("probability.plist");
    for (const char* stage : { "stage1", "stage2", "stage3" }) {
        auto* rows = dynamic_cast<CCArray*>(probability->objectForKey(stage));
        ASSERT_NE(rows, nullptr) << stage;
        auto* last = static_cast<CCArray*>(rows->objectAtIndex(rows->count() - 1));
        EXPECT_STREQ(static_cast<CCString*>(last->objectAtIndex(1))->getCString(), "100") << stage;
    }
    probability->release();

    // The achievement count matches the 47 cards checked in the next test.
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
    // The .num file is read raw and deciphered into JSON text. Its root array must have at least
    // as many entries as the plist has rows.
    ASSERT_TRUE(files.Crypt(text.c_str(), json, CGameDataManager::kDecipher, nullptr));
    Json::Value root;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(json.data(), json.data() + json.size(), &root, nullptr)) << json;
    ASSERT_GE(root["root"].size(), chestRows);
    for (const Json::Value& chest : root["root"]) {
        EXPECT_GE(chest["Reward"].size(), 12u);
    }

    // Every path of the normal-spawn tracks (1 to 4) and of the tutorial's
    // needs a radius and at least one member: a path without members
    // spawns nothing.
    for (const char* list : { "1", "2" }) {
        for (int n : { 1, 2, 3, 4, 21, 25 }) {
            // Builds names such as Track1_21.plist, covering both lists and the six track numbers.
            const std::string track = std::string("Track") + list + "_" + std::to_string(n) + ".plist";
            CCDictionary* paths = CCFileUtils::dictionaryWithContentsOfFile(track.c_str());
            ASSERT_NE(paths, nullptr) << track;
            ASSERT_GT(paths->count(), 0u) << track;
            // Paths are looked up as Path1 to PathN, where N is the dictionary's entry count. A
            // gap in the numbering leaves some PathK unfound and fails the assertion.
            for (int p = 1; p <= static_cast<int>(paths->count()); ++p) {
                auto* entry = dynamic_cast<CCDictionary*>(paths->objectForKey("Path" + std::to_string(p)));
                ASSERT_NE(entry, nullptr) << track << " Path" << p;
                auto* radius = dynamic_cast<CCArray*>(entry->objectForKey("Radius"));
                auto* members = dynamic_cast<CCArray*>(entry->objectForKey("Offset"));
                EXPECT_TRUE(radius && radius->count() > 0) << track << " Path" << p;
                EXPECT_TRUE(members && members->count() > 0) << track << " Path" << p;
            }
            paths->release();
        }
    }
    // Each track library must hold both a shipTrack and a screenData entry.
    for (const char* library : { "track101.tracklib", "track304.tracklib", "BeginGame.tracklib" }) {
        CCDictionary* tracks = CCFileUtils::dictionaryWithContentsOfFile(library);
        EXPECT_NE(tracks->objectForKey("shipTrack"), nullptr) << library;
        EXPECT_NE(tracks->objectForKey("screenData"), nullptr) << library;
        tracks->release();
    }
    CCDictionary* strings = CCFileUtils::dictionaryWithContentsOfFile("LocalizedString.plist");
    EXPECT_STREQ(strings->valueForKey("Tutorial Text Step 1")->getCString(),
        "Tap the water to fire a net. Catch all the fish!");
    strings->release();
}

// For each language, card titles must be unique and free of digits, and each card's completed and
// open descriptions must be non-empty and different.
TEST_F(BundleTest, EveryAchievementHasANameOfItsOwnAndSaysWhatEarnsIt)
{
    CCArray* cards = CCFileUtils::arrayWithContentsOfFile("Achievement.plist");
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->count(), 47u);
    // A card's goal, as the record tests it, must be in the words that ask for it.
    const std::map<int, const char*> amounts = { { 1, "5 hours" }, { 4, "level 5" }, { 7, "level 50" },
        { 8, "100,000 coins" }, { 11, "99,999,999 coins" }, { 13, "Skipper" }, { 17, "500,000" },
        { 22, "1,000 games" }, { 26, "2,000 points" }, { 28, "400 fish" }, { 31, "20 bonuses" },
        { 32, "shark" }, { 34, "Novice" }, { 44, "Sea legend" } };
    // The empty suffix is English; the others select the keys for each translation, such as
    // ItemTitle_cn.
    for (const char* language : { "", "_cn", "_tr", "_jp" }) {
        std::set<std::string> names;
        for (unsigned i = 0; i < cards->count(); ++i) {
            auto* card = dynamic_cast<CCDictionary*>(cards->objectAtIndex(i));
            ASSERT_NE(card, nullptr) << i;
            const std::string name = card->valueForKey(std::string("ItemTitle") + language)->getCString();
            const std::string done = card->valueForKey(std::string("ItemDescription") + language)->getCString();
            const std::string open
                = card->valueForKey(std::string("ItemDescription") + language + "_none")->getCString();
            EXPECT_TRUE(names.insert(name).second) << language << " card " << i << " repeats " << name;
            EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos) << language << " " << name;
            EXPECT_FALSE(done.empty()) << language << " card " << i;
            EXPECT_FALSE(open.empty()) << language << " card " << i;
            EXPECT_NE(done, open) << language << " card " << i;
            // Only English is checked against the goal phrases. The map is keyed by card index, so
            // card 8's open text must contain "100,000 coins".
            if (*language == '\0' && amounts.count(static_cast<int>(i))) {
                EXPECT_NE(open.find(amounts.at(static_cast<int>(i))), std::string::npos) << i << ": " << open;
            }
        }
    }
    cards->release();
}

TEST_F(BundleTest, DailyChestDataAndWeiboSettingsReadAsTheGameReadsThem)
{
    // The default chest tables: every count matches its items (a larger count
    // would have the game fill the gap with prizes of its own), each list has
    // as many entries as the game's built-in list, weighted out of 100.
    const std::string chestPath = CCFileUtils::bundlePathForJsonFile("1.8.0chestRandData");
    // An empty path means the resolver found no such JSON file in the bundle.
    ASSERT_FALSE(chestPath.empty());
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(FileIO::readWholeFile(chestPath, "rb", bytes));
    Json::Value chests;
    ASSERT_TRUE(JsonParse::parse({ reinterpret_cast<const char*>(bytes.data()), bytes.size() },
        JsonParse::Syntax::Strict, chests, chestPath));
    EXPECT_TRUE(chests["version"].isInt());
    for (const char* chest : { "copperChest", "silverChest", "goldChest" }) {
        // Expected entry counts per list. The third list has one entry, so that entry's weight
        // alone must be 100.
        const std::pair<const char*, unsigned> lists[]
            = { { "randList1", 3 }, { "randList2", 7 }, { "randList3", 1 } };
        for (const auto& [name, entries] : lists) {
            const Json::Value& list = chests[chest][name];
            const std::string where = std::string(chest) + "." + name;
            ASSERT_TRUE(list["arraycount"].isInt()) << where;
            ASSERT_TRUE(list["randdata"].isArray()) << where;
            EXPECT_EQ(list["arraycount"].asUInt(), entries) << where;
            EXPECT_EQ(list["randdata"].size(), entries) << where;
            int weights = 0;
            for (const Json::Value& entry : list["randdata"]) {
                ASSERT_TRUE(entry["randnum"].isInt() && entry["arraycount"].isInt()) << where;
                ASSERT_TRUE(entry["reward"].isArray()) << where;
                weights += entry["randnum"].asInt();
                EXPECT_GT(entry["reward"].size(), 0u) << where;
                // A declared count must equal the number of prizes it covers, as the comment above
                // requires.
                EXPECT_EQ(entry["arraycount"].asUInt(), entry["reward"].size()) << where;
                for (const Json::Value& prize : entry["reward"]) {
                    EXPECT_TRUE(prize["rewardType"].isInt() && prize["rewardNum"].isInt()) << where;
                }
            }
            EXPECT_EQ(weights, 100) << where;
        }
    }
    // The first prize of the gold chest's single-entry list is fixed at type 140 with amount 100.
    const Json::Value& goldFirst = chests["goldChest"]["randList3"]["randdata"][0]["reward"][0];
    EXPECT_EQ(goldFirst["rewardType"].asInt(), 140);
    EXPECT_EQ(goldFirst["rewardNum"].asInt(), 100);

    // The platform settings: every key present, no secret shipped.
    const std::string settingsPath = CCFileUitlAddtion::bundleResource("WBPropertyList.plist");
    ASSERT_FALSE(settingsPath.empty());
    ASSERT_TRUE(FileIO::readWholeFile(settingsPath, "rb", bytes));
    CCDictionary* settings = PropertyList::parseDictionary(bytes.data(), bytes.size());
    ASSERT_NE(settings, nullptr);
    // Each key must be present and hold a string, even when the string is empty.
    for (const char* key : { "appkey", "appsecret", "gamename", "iconurl" }) {
        EXPECT_NE(dynamic_cast<CCString*>(settings->objectForKey(key)), nullptr) << key;
    }
    EXPECT_STREQ(settings->valueForKey("gamename")->getCString(), "Velorin");
    // The secret key has to be present, per the loop above, yet empty.
    EXPECT_EQ(settings->valueForKey("appsecret")->length(), 0u)
        << "a secret in the bundle is readable by anyone";
    auto* achievements = dynamic_cast<CCArray*>(settings->objectForKey("achievement"));
    EXPECT_NE(achievements, nullptr);
    settings->release();
}

// Each translated table must have the same number of keys as English, a non-empty value for every
// English key, matching '%' counts, and mostly non-ASCII text.
TEST_F(BundleTest, EveryLanguageTableTranslatesEveryString)
{
    CCDictionary* english = CCFileUtils::dictionaryWithContentsOfFile("LocalizedString.plist");
    for (const char* key :
        { "BUY_SUCCESS", "DEFAULT_NOTICE", "Connect Server", "ResetHelp", "Equipment_prompt" }) {
        EXPECT_GT(english->valueForKey(key)->length(), 0u) << key;
    }
    for (const char* language : { "_cn", "_tr", "_jp" }) {
        const std::string name = std::string("LocalizedString") + language + ".plist";
        CCDictionary* table = CCFileUtils::dictionaryWithContentsOfFile(name.c_str());
        ASSERT_NE(table, nullptr) << name;
        EXPECT_EQ(table->count(), english->count()) << name;
        unsigned translated = 0;
        for (const CCDictElement& element : *english) {
            const std::string text = table->valueForKey(element.getStrKey())->getCString();
            EXPECT_FALSE(text.empty()) << name << " lacks " << element.getStrKey();
            // A value counts as translated when it contains a byte with its high bit set, that is,
            // any non-ASCII UTF-8 character.
            translated += std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
            // Formats keep their conversions.
            const std::string original = static_cast<CCString*>(element.getObject())->getCString();
            // For example, "%d of %d" needs exactly two '%' in every translation.
            EXPECT_EQ(
                std::count(text.begin(), text.end(), '%'), std::count(original.begin(), original.end(), '%'))
                << name << ": " << element.getStrKey();
        }
        // Integer arithmetic: with 250 English keys the threshold is 225, so at least 226 values
        // must contain non-ASCII bytes.
        EXPECT_GT(translated, english->count() * 9 / 10) << name << " is mostly English";
        table->release();
    }
    english->release();
}

TEST_F(BundleTest, TablesAreOneLineOfCarriageReturnRecords)
{
    const std::vector<std::pair<const char*, std::size_t>> tables
        = { { "attackTable.csv", 31 }, { "fishTable.csv", 14 }, { "incentiveTable.csv", 1 } };
    for (const auto& [name, commas] : tables) {
        const std::string text = contents(fs::path(built) / name);
        // Records are separated by carriage returns only, and the whole table must stay under 4
        // KiB.
        EXPECT_EQ(text.find('\n'), std::string::npos) << name;
        EXPECT_LT(text.size(), 4096u) << name;
        // With no carriage return, find gives npos and the header is the whole text.
        const std::string header = text.substr(0, text.find('\r'));
        // The comma count fixes the number of columns: 31 commas mean 32 columns in the attack
        // table.
        EXPECT_EQ(static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')), commas) << name;
        EXPECT_EQ(text.find("\r\r"), std::string::npos) << name << ": two carriage returns end the table";
    }
}

TEST_F(BundleTest, SoundsDecode)
{
    for (const char* name : { "music_1.mp3", "bgm_fire.aif", "bgm_rayover.wav", "bgm_box.ogg",
             "3secondscountdown.caf", "turnFailed.mp3" }) {
        SF_INFO info {};
        // libsndfile must open every one of these container formats and find more than 1000
        // frames.
        SNDFILE* file = sf_open((built + "/" + name).c_str(), SFM_READ, &info);
        // With a null handle, sf_strerror reports the error of the last failed open.
        ASSERT_NE(file, nullptr) << name << ": " << sf_strerror(nullptr);
        EXPECT_GT(info.frames, 1000) << name;
        sf_close(file);
    }
    SF_INFO wav {};
    SNDFILE* file = sf_open((built + "/LevinStorm_explode_sound.wav").c_str(), SFM_READ, &wav);
    ASSERT_NE(file, nullptr);
    // The whole format word must match, so a WAV in any other sample encoding fails.
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << "the WAV path reads 16-bit PCM only";
    sf_close(file);
}

TEST_F(BundleTest, TheFallbackFontLoadsWithItsPageOnEveryDevice)
{
    // The layout reader falls back to this font for a label whose own one
    // is missing: it must hold every printable character, and each device's
    // description must fit its own page at its own density.
    std::string printable;
    // 0x20 up to 0x7e: the 95 printable ASCII characters.
    for (char c = 0x20; c < 0x7f; ++c) {
        printable += c;
    }
    // Pixels per phone point for each profile: 1 at density 1, 2 on the high-density phone and 4
    // on the tablet. The density-1 entry must come first because it sets plainHeight.
    const std::pair<DeviceProfile, float> devices[]
        = { { { false, 1.0f }, 1 }, { { false, 2.0f }, 2 }, { { true, 2.0f }, 4 } };
    unsigned plainHeight = 0;
    for (const auto& [device, pixelsPerPhonePoint] : devices) {
        setDeviceProfile(device);
        // A device never changes while the game runs: nothing cached for
        // one may serve the next.
        CCLabelBMFont::purgeCachedData();
        CCTextureCache::purgeSharedTextureCache();
        velorin_test::AssertCounter asserts;
        // The font name does not exist, so the label must come from the fallback font without
        // tripping any assertion.
        CCLabelBMFont* label = CCLabelBMFont::labelWithString(printable.c_str(), "missing-font.fnt");
        ASSERT_NE(label, nullptr) << pixelsPerPhonePoint;
        EXPECT_EQ(asserts.count(), 0) << asserts.lastMessage();
        // Looked up under the same missing name, so it is the configuration the label fell back
        // to.
        CCBMFontConfiguration* font = loadFontConfiguration("missing-font.fnt");
        CCTexture2D* page = label->getTexture();
        ASSERT_NE(page, nullptr);
        for (char c : printable) {
            const ccBMFontDef* glyph = font->characterDefinition(static_cast<unsigned char>(c));
            ASSERT_NE(glyph, nullptr) << "'" << c << "' at " << pixelsPerPhonePoint;
            // Every glyph's rectangle must lie inside the page texture's pixel size for this
            // device.
            EXPECT_LE(glyph->rect.origin.x + glyph->rect.size.width, page->getPixelsWide()) << c;
            EXPECT_LE(glyph->rect.origin.y + glyph->rect.size.height, page->getPixelsHigh()) << c;
        }
        if (pixelsPerPhonePoint == 1) {
            plainHeight = font->getCommonHeight();
        }
        // With a base line height of 20, the phone must be 40 ± 2 and the tablet 80 ± 4.
        EXPECT_NEAR(font->getCommonHeight(), plainHeight * pixelsPerPhonePoint, pixelsPerPhonePoint)
            << "the line height follows the device's density";
    }
}

// Every particle effect must load on both devices with particles, a texture, and emitter mode 0 or
// 1, and no two effects may share a texture object.
TEST_F(BundleTest, EveryParticleEffectLoadsWithATextureOfItsOwn)
{
    std::vector<std::string> names = { "kaibaoxiang02.plist", "kaibaoxiang01.plist", "goldlizi.plist",
        "bianbaoxiangl03.plist", "lizi_fish_zhongdu.plist", "JadePerchParticles.plist", "gemParticles.plist",
        "lizi_nengliang_01.plist", "huanpao02.plist", "lizi_Tzidan01_01.plist", "lizi_Tzidan01_02.plist",
        "lizi_Tzidan02_01.plist", "lizi_Tzidan02_02.plist", "lizi_lihua_01.plist", "lizi_lihua_02.plist",
        "addCoin.plist", "lizi_exp.plist", "lizi_shop.plist", "lizhi_shanguang.plist", "lizhi_qipao.plist",
        "lizi_kuangheng.plist", "lizi_kuangshu.plist", "lizi_loading.plist" };
    // Appends levelled names such as lizi_zidan_01.plist, with the level written straight after
    // the kind, so level 10 gives lizi_weapon_010.plist.
    for (const char* kind : { "lizi_zidan_0", "lizi_weapon_0" }) {
        for (int level : { 1, 2, 3, 4, 5, 6, 7, 10 }) {
            names.push_back(kind + std::to_string(level) + ".plist");
        }
    }
    // Nothing stops these: they must end by themselves.
    const std::set<std::string> oneShots = { "kaibaoxiang01.plist", "kaibaoxiang02.plist", "addCoin.plist",
        "lizi_exp.plist", "huanpao02.plist" };
    for (const DeviceProfile& device : kRetinaDevices) {
        setDeviceProfile(device);
        velorin_test::AssertCounter asserts;
        // The set is new per device, and the texture cache is purged at the end of each pass, so
        // sharing is judged within one device only.
        std::set<CCTexture2D*> textures;
        for (const std::string& name : names) {
            CCParticleSystemQuad* effect = CCParticleSystemQuad::particleWithFile(name.c_str());
            ASSERT_NE(effect, nullptr) << name;
            ASSERT_NE(effect->getTexture(), nullptr) << name;
            EXPECT_GT(effect->getTotalParticles(), 0u) << name;
            // Only modes 0 and 1 are accepted; any other value means the file's mode was not read
            // as one of them.
            EXPECT_TRUE(effect->getEmitterMode() == 0 || effect->getEmitterMode() == 1) << name;
            if (oneShots.count(name)) {
                EXPECT_GT(effect->getDuration(), 0) << name << " runs for ever";
            }
            // insert fails when an earlier effect already returned the same texture object.
            EXPECT_TRUE(textures.insert(effect->getTexture()).second) << name << " shares a texture";
        }
        EXPECT_EQ(asserts.count(), 0) << asserts.lastMessage();
        CCTextureCache::purgeSharedTextureCache();
    }
}

// What a screen expects of its layout: the root's class, the members handed
// to it (by kind: "m:" a menu, "i:" a button, "s:" a picture, "p:" a node
// whose position counts) and the tags of its buttons.
struct LayoutContract {
    // The layout file loaded through the reader.
    const char* file;
    // An empty name means no class is registered for this file and its root is not checked.
    const char* rootClass;
    // Each entry is a one-letter kind, a colon, then the member name; substr(2) strips the kind
    // and colon.
    std::vector<std::string> members;
    // Compared as a set, so a tag used by several buttons appears once.
    std::set<int> buttonTags;
};

const std::vector<LayoutContract>& layoutContracts()
{
    // The layout test reaches some entries by position ([3], [5], [7] and [8]), so the order of
    // this list matters.
    static const std::vector<LayoutContract> contracts = {
        { "GUI_Loading.ccb", "LoadingLayer", { "s:progressBar", "s:loadingText" }, {} },
        { "GUI_GameScoreBar.ccb", "ScoreBarLayer",
            { "i:moneyItem", "i:menuItemPause", "m:m_moreGameMenu", "i:m_moreGame", "p:m_ArmsPoint",
                "p:m_PropPoing", "p:m_LaserNumPoing", "p:m_DiamondPoing", "p:m_GemNumPoint",
                "p:m_maskSpLabel", "p:m_BulletsPoint", "p:m_DownTimePoint", "p:m_TiShiPoint",
                "p:m_ButtonItem", "p:m_ButtonItem1", "p:m_ButtonItem2", "p:m_SuperLabel", "p:m_maskSp",
                "p:m_spriteAndPoint", "p:m_liZiPoint0", "s:m_yaLun0", "s:m_yaLun1", "s:m_yaLun2",
                "s:m_tieLian", "s:m_yaLun00", "s:m_yaLun11", "s:m_yaLun22", "s:m_tieLian1" },
            { 1, 2, 3, 8 } },
        { "GUI_GameUserInfo.ccb", "UserInfoLayerBase",
            { "i:btnShowAchievements", "p:m_LevelPoint", "p:m_TitlePoint" }, { 1 } },
        { "GUI_PauseMenuLayer.ccb", "PauseMenuLayer",
            { "s:menuBg", "s:_fightMenuBg", "i:m_backButton", "s:m_backSp" }, { 1, 2, 3, 4 } },
        { "GUI_FightPauseMenu.ccb", "PauseMenuLayer",
            { "s:menuBg", "s:_fightMenuBg", "i:m_backButton", "s:m_backSp" }, { 1, 2, 5 } },
        { "GUI_GameOver.ccb", "GameOverLayer", { "i:restartItem", "i:mainMenuItem" }, { 1, 2 } },
        { "GUI_GameShopLayer.ccb", "ShopLayer",
            { "p:m_JinBiPoint", "p:m_WuQiPoing", "p:m_JiangLiPoing", "i:m_jinBiButton", "i:m_wuQiButton",
                "s:m_backSp", "s:m_jinBiSprite", "s:m_wuQiSprite", "s:m_SpriteL", "s:m_SpriteR",
                "p:m_ShopLabel", "p:m_ShopMaxLabel", "i:m_backButton" },
            { 1, 2, 3 } },
        { "GUI_Setting.ccb", "OptionsLayer",
            { "i:noticeOffItem", "i:noticeOnItem", "i:m_btn_on", "i:m_btn_off", "m:optionalMenu",
                "s:m_Sound_Volume", "s:m_Music_Volume", "s:m_SoundBj", "s:m_MusicBj", "p:m_Volume_MinX",
                "p:m_Volume_MaxX", "i:m_backButton", "s:m_backSp" },
            // 0: the notice switch's lit halves, which only show the state.
            { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { "GUI_GameStartMenuLayer.ccb", "StartMenuLayer",
            { "i:newGameItem", "i:sceneItem", "i:fightItem", "i:achieveItem", "i:rankItem", "i:helpItem",
                "i:settingItem", "m:startMenu", "i:itemSprite", "i:itemSprite1", "i:itemSprite2",
                "i:itemSprite3", "i:itemSprite4", "i:itemSprite5", "i:itemSprite6", "i:itemSprite7",
                "i:itemSprite8", "p:m_lizhi1_Point", "p:m_lizhi2_Point", "p:m_lizhi3_Point",
                "p:m_lizhi4_Point", "p:m_lizhi5_Point", "p:m_lizhi6_Point", "i:m_mailSp", "i:m_sttingSp" },
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 21 } },
        { "GUI_ShareImage.ccb", "ShareImageLayer",
            { "i:itemTwiter", "i:itemFacebook", "i:itemCancel", "s:pPreview" }, { 0, 1, 2, 3 } },
        { "GUI_HowToPlay.ccb", "", {}, {} },
    };
    return contracts;
}

// Stands in for a screen's class: registered under the screen's name, it
// takes every member its contract names and records which arrived.
class RecordingScreen : public CObject {
public:
    // Must point at the current contract before the reader builds a screen, because
    // registerMemberSetters reads it.
    static const LayoutContract* s_contract;
    // Filled in arrival order, so a member handed twice shows up twice.
    static std::vector<std::pair<std::string, CCNode*>> s_received;
    static int s_loaded;

    static CCObject* create() { return new RecordingScreen(); }

    // Registers one setter per contract member under "set" plus the name, so "s:progressBar"
    // becomes setprogressBar.
    void registerMemberSetters() override { fill(std::make_index_sequence<kSlots>()); }
    void onNodeLoaded() override { ++s_loaded; }

private:
    // Upper bound on members per contract. The longest contract here, the score bar, has 28;
    // members past this bound would get no setter.
    static constexpr std::size_t kSlots = 32;

    // The slot number, fixed at compile time, is what tells one setter from another; it maps back
    // to the contract's member name.
    template <std::size_t Slot> static void receive(CObject*, CCNode* node)
    {
        s_received.emplace_back(s_contract->members[Slot].substr(2), node);
    }

    // The fold instantiates all 32 slots, and the runtime comparison registers only those below
    // the contract's member count.
    template <std::size_t... Slots> void fill(std::index_sequence<Slots...>)
    {
        ((Slots < s_contract->members.size()
                 ? (void)(m_memberSetters["set" + s_contract->members[Slots].substr(2)] = &receive<Slots>)
                 : (void)0),
            ...);
    }
};

const LayoutContract* RecordingScreen::s_contract = nullptr;
std::vector<std::pair<std::string, CCNode*>> RecordingScreen::s_received;
int RecordingScreen::s_loaded = 0;

// Walks the whole tree depth first and gathers the tag of every menu item. getChildren may be null
// on a leaf, which the loop condition allows for.
void collectButtonTags(CCNode* node, std::multiset<int>& tags)
{
    if (dynamic_cast<CCMenuItem*>(node)) {
        tags.insert(node->getTag());
    }
    CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        collectButtonTags(static_cast<CCNode*>(children->objectAtIndex(i)), tags);
    }
}

TEST_F(BundleTest, LayoutsBuildTheirScreensWithEveryMemberAndButton)
{
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
    std::set<std::string> rootClasses;
    // Every class named by any contract is collected, so each one can be registered before each
    // file is read.
    for (const LayoutContract& contract : layoutContracts()) {
        if (*contract.rootClass) {
            rootClasses.insert(contract.rootClass);
        }
    }
    for (const DeviceProfile& device : kRetinaDevices) {
        setDeviceProfile(device);
        for (const LayoutContract& contract : layoutContracts()) {
            // Registered again for every file because the factory is purged once each file has
            // been checked.
            for (const std::string& name : rootClasses) {
                CClassFactory::getInstance()->registerClass(name, &RecordingScreen::create);
            }
            RecordingScreen::s_contract = &contract;
            RecordingScreen::s_received.clear();
            RecordingScreen::s_loaded = 0;
            // Any line logged while reading counts as a failure, as does any engine assertion.
            velorin_test::ReportLog log;
            velorin_test::AssertCounter asserts;
            CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(contract.file);
            ASSERT_NE(root, nullptr) << contract.file;
            EXPECT_TRUE(log.lines().empty()) << contract.file << ": every picture loads\n" << log.text();
            EXPECT_EQ(asserts.count(), 0) << contract.file << ": " << asserts.lastMessage();
            if (*contract.rootClass) {
                EXPECT_NE(dynamic_cast<RecordingScreen*>(root), nullptr)
                    << contract.file << " names its class";
                // The reader must call onNodeLoaded exactly once on the root.
                EXPECT_EQ(RecordingScreen::s_loaded, 1) << contract.file;
            }

            std::map<std::string, CCNode*> members;
            // A name received twice is reported; later checks use the first node received under
            // it.
            for (const auto& [name, node] : RecordingScreen::s_received) {
                EXPECT_TRUE(members.emplace(name, node).second)
                    << contract.file << " hands " << name << " twice";
            }
            for (const std::string& entry : contract.members) {
                const std::string name = entry.substr(2);
                auto found = members.find(name);
                if (found == members.end()) {
                    ADD_FAILURE() << contract.file << " lacks " << name;
                    continue;
                }
                CCNode* node = found->second;
                // The kind letter decides the required type. A "p" member only has to arrive.
                switch (entry[0]) {
                case 'm':
                    EXPECT_NE(dynamic_cast<CCMenu*>(node), nullptr) << contract.file << ": " << name;
                    break;
                case 'i':
                    EXPECT_NE(dynamic_cast<CCMenuItem*>(node), nullptr) << contract.file << ": " << name;
                    break;
                case 's':
                    EXPECT_NE(dynamic_cast<CCSprite*>(node), nullptr) << contract.file << ": " << name;
                    break;
                default:
                    break;
                }
            }
            EXPECT_EQ(members.size(), contract.members.size()) << contract.file;

            std::multiset<int> tags;
            collectButtonTags(root, tags);
            // Every menu item's tag in the tree, with duplicates dropped, must equal the
            // contract's set.
            EXPECT_EQ(std::set<int>(tags.begin(), tags.end()), contract.buttonTags) << contract.file;
            CClassFactory::purge();
        }
        // Frames are purged per device so the tablet pass loads its own sheets.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }

    // The tags the screens look their parts up by.
    CClassFactory::getInstance()->registerClass("PauseMenuLayer", &RecordingScreen::create);
    // The factory was purged at the end of the loop, so the classes are registered again before
    // these reads.
    CClassFactory::getInstance()->registerClass("OptionsLayer", &RecordingScreen::create);
    CClassFactory::getInstance()->registerClass("StartMenuLayer", &RecordingScreen::create);
    // Setters are still built from the current contract, so it is set to the pause screen's entry
    // before that file is read.
    RecordingScreen::s_contract = &layoutContracts()[3];
    CCNode* pause = CCBReader::sharedReader()->nodeGraphFromFile("GUI_PauseMenuLayer.ccb");
    // Tags 4, 81 and 123 must be direct children of the pause menu's root.
    for (int tag : { 4, 81, 123 }) {
        EXPECT_NE(pause->getChildByTag(tag), nullptr) << "the pause menu's child " << tag;
    }
    RecordingScreen::s_contract = &layoutContracts()[7];
    EXPECT_NE(CCBReader::sharedReader()->nodeGraphFromFile("GUI_Setting.ccb")->getChildByTag(802), nullptr);
    RecordingScreen::s_contract = &layoutContracts()[8];
    // Tag 997 under the start menu's root must be a menu.
    EXPECT_NE(
        dynamic_cast<CCMenu*>(
            CCBReader::sharedReader()->nodeGraphFromFile("GUI_GameStartMenuLayer.ccb")->getChildByTag(997)),
        nullptr);
    // Titles in the layouts' own font (the fallback would have been
    // reported above) and the game-over sparkles with their texture.
    RecordingScreen::s_contract = &layoutContracts()[5];
    CCNode* gameOver = CCBReader::sharedReader()->nodeGraphFromFile("GUI_GameOver.ccb");
    // Each flag is set from the children of the game-over root, by child type.
    bool titled = false, sparkling = false;
    CCArray* children = gameOver->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        CCObject* child = children->objectAtIndex(i);
        if (auto* label = dynamic_cast<CCLabelBMFont*>(child)) {
            // The title must read exactly "Game over".
            titled = std::string(label->getString()) == "Game over";
        }
        // The sparkles must have a texture and more than zero particles.
        if (auto* sparkles = dynamic_cast<CCParticleSystem*>(child)) {
            sparkling = sparkles->getTexture() != nullptr && sparkles->getTotalParticles() > 0;
        }
    }
    EXPECT_TRUE(titled);
    EXPECT_TRUE(sparkling);
    CClassFactory::purge();
    // The director is ended and given one more loop before the frame driver is destroyed.
    CCDirector::sharedDirector()->end();
    CCDirector::sharedDirector()->mainLoop();
    CCDirectorCaller::destroy();
}

} // namespace
