// The share panel after a snapshot of play: wholly on the screen at every
// size, its preview, the shares that go to the outbox without a display
// (the snapshot as a PNG beside the service's page), the Weibo texts in
// turn across runs, nothing without a network, an empty preview without a
// snapshot, touches kept from the game below, and its close.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/Sharing.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/support/VisibleRect.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/ShareImageLayer.h"
#include "game/ui/ShellBridges.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/game/ui/PlayPanelFixture.h"
#include "tests/support/Finger.h"
#include "tests/support/MenuItems.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class SwitchedNetwork : public velorin_test::RecordingSceneServices {
public:
    bool isNetworkAvailable() override { return up; }
    bool up = true;
};

class ShareImageLayerTest : public velorin_test::PlayPanelTest {
protected:
    void SetUp() override
    {
        PlayPanelTest::SetUp();
        // Both display variables are cleared so the share path runs with no display; that is the
        // case in which each share is written to the outbox folder that these tests read back.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // Installs the fixture's own switch, so a test that sets network.up to false changes what
        // the share path sees.
        OnlinePort::install(&network);
    }

    // The snapshot taken and its flash faded: the panel is up.
    ShareImageLayer* snapshot(GameSceneBase* scene)
    {
        // Calls the button handler directly with a null sender instead of going through a touch.
        scene->onSnapshotButton(nullptr);
        // Ticks six tenths of a second, which carries the snapshot through its flash so that the
        // panel can be found by its tag afterwards.
        seconds(0.6f);
        return panelOf(scene);
    }

    static ShareImageLayer* panelOf(GameSceneBase* scene)
    {
        // Gives null when the scene has no child with the share tag or that child is another type,
        // which is how a test checks that the panel has closed.
        return dynamic_cast<ShareImageLayer*>(
            scene->getCCScene()->getChildByTag(GameSceneBase::kSharePanelTag));
    }

    static std::string outbox() { return AppFolders::documents() + "/" + Sharing::kOutboxFolder; }

    static int outboxFiles()
    {
        // Every directory entry counts, file or folder alike; a missing outbox counts as zero, so
        // a test can check that nothing was shared before the folder exists.
        int count = 0;
        if (std::filesystem::exists(outbox())) {
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(outbox())) {
                ++count;
            }
        }
        return count;
    }

    static std::string text(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        // An unreadable or missing file gives the empty string, so it never equals an expected
        // page that ends in a newline.
        return FileIO::readWholeFile(path, "rb", bytes) ? std::string(bytes.begin(), bytes.end()) : "";
    }

    static ImageCodec::Picture picture(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        ImageCodec::Picture decoded;
        // When the file cannot be read, the picture is returned as default-constructed; the result
        // of decode is not checked here, and the callers look at the width instead.
        if (FileIO::readWholeFile(path, "rb", bytes)) {
            ImageCodec::decode(bytes.data(), bytes.size(), decoded);
        }
        return decoded;
    }

    SwitchedNetwork network;
};

TEST_F(ShareImageLayerTest, ASnapshotSharedHeadlessLeavesItsPictureAndPageInTheOutbox)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    ShareImageLayer* panel = snapshot(scene);
    ASSERT_NE(panel, nullptr);
    auto* preview = dynamic_cast<CCSprite*>(panel->member(ShareImageLayer::kPreview));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FLOAT_EQ(preview->getScaleX(), ShareImageLayer::kPreviewScaleX);
    EXPECT_FLOAT_EQ(preview->getScaleY(), ShareImageLayer::kPreviewScaleY);
    // Opening the panel alone must write nothing; only a press on a service puts files in the
    // outbox.
    EXPECT_EQ(outboxFiles(), 0) << "nothing is kept before a share";
    // The size of the saved snapshot is the reference that each kept PNG is compared against.
    const ImageCodec::Picture shot = picture(ShareImageLayer::snapshotPath());
    ASSERT_GT(shot.width, 0);

    struct Case {
        int tag;
        std::string page;
    };
    // The expected pages are built from the same encoder and shell texts the panel uses, so the
    // test pins down the URL layout and the encoding rather than the wording.
    const Case cases[] = {
        { ShareImageLayer::kFacebook,
            "https://www.facebook.com/sharer/sharer.php?u="
                + HttpClient::percentEncode(ShellBridges::storeLink())
                + "&quote=" + HttpClient::percentEncode(ShellBridges::facebookText()) },
        { ShareImageLayer::kTwitter,
            "https://twitter.com/intent/tweet?text="
                + HttpClient::percentEncode(ShellBridges::twitterText()) },
    };
    // Shares are numbered from 1 in the order pressed, so the first case writes share-1 and the
    // second writes share-2.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ++n;
        // The log is scoped to one press, and that press must report exactly one line, which names
        // the page file it wrote.
        velorin_test::ReportLog log;
        velorin_test::pressItem(panel, c.tag);
        const std::string base = outbox() + "/share-" + std::to_string(n);
        EXPECT_EQ(text(base + ".txt"), c.page + "\n");
        const ImageCodec::Picture kept = picture(base + ".png");
        EXPECT_EQ(kept.width, shot.width);
        EXPECT_EQ(kept.height, shot.height);
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.lines()[0].find(base + ".txt"), std::string::npos) << log.text();
    }
    // Two shares, each leaving a .txt and a .png, give four files.
    EXPECT_EQ(outboxFiles(), 4);
    leave(scene);
}

TEST_F(ShareImageLayerTest, ThePanelLiesWhollyOnTheScreenAtEverySize)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    ShareImageLayer* panel = snapshot(scene);
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* what;
        bool tablet;
        CCRect visible;
    };
    // The first as the scene shows it; the others placed by hand.
    const Case cases[] = {
        { "as shown on the phone", false, CCRect() },
        { "a phone", false, CCRect(0, 0, 480, 320) },
        { "a tablet", true, CCRect(0, 0, 1024, 768) },
        { "a phone's screen under a tall status bar", false, CCRect(0, 40, 480, 280) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCRect visible = VisibleRect::getVisibleRect();
        // A zero width, as in the first case's default CCRect, keeps the scene's own visible rect
        // and leaves the panel where the scene put it.
        if (c.visible.size.width > 0) {
            visible = c.visible;
            panel->placeOnScreen(visible, c.tablet);
        }
        const CCRect drawn = panel->drawnBounds();
        const std::string where = "drawn at " + testing::PrintToString(velorin_test::box(drawn)) + " on "
            + testing::PrintToString(velorin_test::box(visible));
        // The 0.01 margin absorbs float rounding at the edges.
        EXPECT_GE(drawn.getMinX(), visible.getMinX() - 0.01f) << where;
        EXPECT_GE(drawn.getMinY(), visible.getMinY() - 0.01f) << where;
        EXPECT_LE(drawn.getMaxX(), visible.getMaxX() + 0.01f) << where;
        EXPECT_LE(drawn.getMaxY(), visible.getMaxY() + 0.01f) << where;
        EXPECT_GT(drawn.size.width, 200) << "still large enough to read: " << where;
        for (ShareImageLayer::Member which : { ShareImageLayer::kItemFacebook, ShareImageLayer::kItemCancel }) {
            CCNode* item = panel->member(which);
            ASSERT_NE(item, nullptr);
            // The centre of each item is taken in world space so it can be compared with the
            // visible rect.
            const CCPoint middle = item->convertToWorldSpace(
                CCPoint(item->getContentSize().width / 2, item->getContentSize().height / 2));
            EXPECT_TRUE(visible.containsPoint(middle)) << ShareImageLayer::kMemberNames[which] << " at "
                                                       << middle.x << "," << middle.y << ", " << where;
        }
    }
    leave(scene);
}

TEST_F(ShareImageLayerTest, WeiboTakesTheFiveTextsInTurnAcrossRuns)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    ShareImageLayer* panel = snapshot(scene);
    ASSERT_NE(panel, nullptr);
    // The stored turn starts at 3; with five texts, the presses take 3, 4, 0, 1, 2, and after the
    // reload 3 again.
    setIntegerSetting("WeiBoAdd", 3);
    const int expected[] = { 3, 4, 0, 1, 2, 3 };
    int n = 0;
    for (int index : expected) {
        SCOPED_TRACE(n);
        // Before the fifth press the settings are written out and the defaults are dropped, so the
        // turn must come back from storage rather than from memory.
        if (n == 4) {
            // A new run reads the turn back from the settings.
            synchronizeSettings();
            UserDefaults::resetStandardUserDefaults();
        }
        ++n;
        velorin_test::pressItem(panel, ShareImageLayer::kSinaWeibo);
        EXPECT_EQ(text(outbox() + "/share-" + std::to_string(n) + ".txt"),
            "https://service.weibo.com/share/share.php?title="
                + HttpClient::percentEncode(ShellBridges::weiboText(index)) + "\n");
        // After each share the stored turn moves on and wraps; for example, index 4 stores (4+1)%5
        // = 0.
        EXPECT_EQ(getIntegerSetting("WeiBoAdd", -1), (index + 1) % ShellBridges::kWeiboTextCount);
    }
    leave(scene);
}

TEST_F(ShareImageLayerTest, WithoutANetworkNothingIsSharedAndTheTurnStays)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    ShareImageLayer* panel = snapshot(scene);
    ASSERT_NE(panel, nullptr);
    network.up = false;
    setIntegerSetting("WeiBoAdd", 2);
    // Presses every service while offline; none of them may write a file or move the Weibo turn.
    for (int tag : { ShareImageLayer::kFacebook, ShareImageLayer::kTwitter, ShareImageLayer::kSinaWeibo }) {
        velorin_test::pressItem(panel, tag);
    }
    EXPECT_EQ(outboxFiles(), 0);
    EXPECT_EQ(getIntegerSetting("WeiBoAdd", -1), 2);
    EXPECT_EQ(panelOf(scene), panel) << "the panel stays open";
    leave(scene);
}

TEST_F(ShareImageLayerTest, WithoutASnapshotThePreviewIsEmptyAndTheTextGoesAlone)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    // Deletes any saved snapshot so that the panel opens with nothing to preview.
    std::remove(ShareImageLayer::snapshotPath().c_str());
    ShareImageLayer* panel = nullptr;
    {
        velorin_test::ReportLog log;
        // The panel is opened straight from the UI manager, and its one log line reports the
        // missing picture.
        scene->getUIMgr()->showShareImage();
        panel = panelOf(scene);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
    EXPECT_FALSE(panel->member(ShareImageLayer::kPreview)->isVisible());
    // A fresh log for the press: the missing picture is logged again, then the page file.
    velorin_test::ReportLog log;
    velorin_test::pressItem(panel, ShareImageLayer::kTwitter);
    EXPECT_FALSE(text(outbox() + "/share-1.txt").empty());
    EXPECT_FALSE(std::filesystem::exists(outbox() + "/share-1.png"));
    EXPECT_EQ(log.lines().size(), 2u) << "the missing picture, then the page: " << log.text();
    leave(scene);
}

TEST_F(ShareImageLayerTest, ThePanelKeepsTouchesFromTheGameUntilItCloses)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    ShareImageLayer* panel = snapshot(scene);
    ASSERT_NE(panel, nullptr);
    using velorin_test::finger::tap;
    // Both taps fall on the play field; the panel swallows them, so no shot is queued.
    tap(CCPoint(40, 200));
    tap(CCPoint(240, 160));
    EXPECT_EQ(scene->getShotQueue()->count(), 0u);
    // A second snapshot waits for the panel to go.
    scene->onSnapshotButton(nullptr);
    // While the panel is up, the snapshot button starts nothing.
    EXPECT_FALSE(scene->isSnapshotUnderWay());

    velorin_test::pressItem(panel, ShareImageLayer::kClose);
    EXPECT_EQ(panelOf(scene), nullptr);
    // Once the panel has gone, the same tap reaches the game and queues one shot.
    tap(CCPoint(240, 160));
    EXPECT_EQ(scene->getShotQueue()->count(), 1u);
    scene->onSnapshotButton(nullptr);
    EXPECT_TRUE(scene->isSnapshotUnderWay());
    // Lets the second snapshot finish its flash before the scene is left.
    seconds(0.6f);
    leave(scene);
}

} // namespace
