// Every panel, dialog and board the game has, opened as the player opens
// them on the phone and the tablet at both densities: each button that takes
// touches lies inside the screen, its touch area covers its picture, it
// draws something, and no two buttons of one menu share a touch area. The
// prompts of play and the first game's tutorial (its dialogs, skip buttons,
// boxes and closing board) too; what the player reads stands tall enough
// and in its place, and taps on the HUD's buttons stay theirs. Measured from
// the nodes and the bundle's pictures, without drawing; one world (one GL
// context) per device walks them all.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/ResourcePath.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ActorGroups.h"
#include "game/effects/CCMergerPictures.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/fish/SpecialFishManage.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneServices.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "game/tutorial/TutorialStarter.h"
#include "game/ui/AchievementShareLayer.h"
#include "game/ui/GameOverLayerBase.h"
#include "game/ui/HelpPurchaeItemLayerBase.h"
#include "game/ui/HowToPlayLayerBase.h"
#include "game/ui/JackPot.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/CTipBase.h"
#include "game/ui/CWeaponTypeSwitchLayer.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ScoreBarLayerFight.h"
#include "game/ui/ShopLayerBase.h"
#include "game/ui/ShopUserInterface.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/ui/StartMenuLayerBase.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/TutorialHintBackLayerBase.h"
#include "game/ui/TutorialHintLayer.h"
#include "game/ui/UnLockStageLayer.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/EquippedShell.h"
#include "tests/game/ui/FitCheck.h"
#include "tests/game/ui/ScreenWalkFixture.h"
#include "tests/support/MenuItems.h"

using namespace engine2d;

namespace {

using velorin_test::findUnder;

class ScreensFitTest : public velorin_test::ScreenWalkTest {
protected:
    // What takes touches on the screen now, as one panel.
    void expectFits(CCNode* root, const std::string& panel, velorin_test::FitAllowance allowed = {})
    {
        const std::vector<std::string> faults = velorin_test::misfits(root, panel, allowed);
        std::ostringstream text;
        for (const std::string& fault : faults) {
            text << "\n  " << fault;
        }
        EXPECT_TRUE(faults.empty()) << GetParam().name << ":" << text.str();
    }

    void mainMenuPanels()
    {
        MainMenuScene* scene = mainMenu();
        ASSERT_NE(startMenu(scene), nullptr);
        expectFits(scene->getCCScene(), "start menu");
        tap(scene, 20);
        expectFits(scene->getCCScene(), "start menu, left side menu open");
        tap(scene, 21);
        expectFits(scene->getCCScene(), "start menu, right side menu open");

        const struct {
            int tag;
            const char* panel;
        } panels[] = { { 7, "options" }, { 6, "how to play" }, { 8, "promotion panel" } };
        for (const auto& panel : panels) {
            scene = mainMenu();
            tap(scene, panel.tag);
            expectFits(scene->getCCScene(), panel.panel);
        }

        // About, over the options it is opened from.
        scene = mainMenu();
        tap(scene, 7);
        OptionsLayerBase* options = findUnder<OptionsLayerBase>(scene->getCCScene());
        ASSERT_NE(options, nullptr);
        velorin_test::pressItem(options, 1);
        seconds(1);
        ASSERT_NE(options->getChildByTag(OptionsLayerBase::kAboutTag), nullptr);
        // Its two hidden controls (the redeem button and the recovery's tap
        // area) draw nothing by design.
        velorin_test::FitAllowance hidden;
        hidden.tapAreas = true;
        expectFits(options->getChildByTag(OptionsLayerBase::kAboutTag), "about", hidden);
    }

    void expectNoCrossings(CCMenu* menu, CCNode* root, const std::string& panel)
    {
        std::ostringstream text;
        for (const std::string& fault : velorin_test::crossings(menu, root, panel)) {
            text << "\n  " << fault;
        }
        EXPECT_TRUE(text.str().empty()) << GetParam().name << ":" << text.str();
    }

    // A box the player reads lies whole on the screen.
    void expectOnScreen(CCNode* box, const std::string& what)
    {
        ASSERT_NE(box, nullptr) << what;
        expectOnScreen(velorin_test::fit::worldEdges(box), what);
    }

    void expectOnScreen(const velorin_test::Edges& drawn, const std::string& what)
    {
        const CCRect visible = VisibleRect::getVisibleRect();
        EXPECT_TRUE(drawn.left >= visible.getMinX() - 1 && drawn.right <= visible.getMaxX() + 1
            && drawn.bottom >= visible.getMinY() - 1 && drawn.top <= visible.getMaxY() + 1)
            << GetParam().name << ": " << what << " " << velorin_test::describe(drawn)
            << " is not on the screen";
    }

    // Text a player reads stands at least this many of the device's pixels
    // tall: the lit face of its letters, without their dark outline.
    static constexpr float kReadableHeight = 6;

    // The share of the rectangle's rows (in the picture's pixels) that hold
    // the lit face of a letter. The bundle's pictures have two pixels a
    // point of the device's art.
    // A pixel of a letter's lit face on a transparent ground.
    static bool litFace(const unsigned char* pixel)
    {
        return pixel[3] > 128 && std::max({ pixel[0], pixel[1], pixel[2] }) > 150;
    }

    // A pixel of white letters' face on a coloured plate.
    static bool whiteFace(const unsigned char* pixel)
    {
        return pixel[3] > 128 && std::min({ pixel[0], pixel[1], pixel[2] }) > 200;
    }

    static bool loadPicture(const std::string& picture, CCImage& image)
    {
        const std::string file = CCFileUitlAddtion::bundleResource(
            ResourcePath::withSuffix(picture, GetParam().tablet ? "-ipadhd" : "-hd"));
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty() || !image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()))) {
            ADD_FAILURE() << "no picture " << file;
            return false;
        }
        return true;
    }

    static const unsigned char* pixelAt(CCImage& image, int x, int y)
    {
        if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) {
            return nullptr;
        }
        return image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    }

    // Where a point of the screen falls in the picture a sprite shows, in
    // the picture's pixels (rows from the top).
    static CCPoint inPicture(CCSprite* sprite, const CCPoint& world)
    {
        const CCPoint local = sprite->convertToNodeSpace(world);
        const CCRect rect = sprite->getTextureRect();
        return CCPoint((rect.getMinX() + local.x) * 2, (rect.getMinY() + rect.size.height - local.y) * 2);
    }

    // What a sprite draws of its picture (the pixels that are more than
    // half opaque), on the screen.
    static velorin_test::Edges inkEdges(CCSprite* sprite, const std::string& picture)
    {
        CCImage image;
        if (!sprite || !loadPicture(picture, image)) {
            ADD_FAILURE() << "no ink of " << picture;
            return {};
        }
        const CCRect rect = sprite->getTextureRect();
        const int left = static_cast<int>(rect.getMinX() * 2), top = static_cast<int>(rect.getMinY() * 2);
        const int right = static_cast<int>(rect.getMaxX() * 2), bottom = static_cast<int>(rect.getMaxY() * 2);
        int minX = right, maxX = left - 1, minY = bottom, maxY = top - 1;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const unsigned char* pixel = pixelAt(image, x, y);
                if (pixel && pixel[3] > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        if (maxX < minX) {
            return {};
        }
        // Back to the sprite's points (y up), then to the screen.
        const float height = rect.size.height;
        const CCPoint low = sprite->convertToWorldSpace(
            CCPoint((minX - left) / 2.0f, height - (maxY + 1 - top) / 2.0f));
        const CCPoint high = sprite->convertToWorldSpace(
            CCPoint((maxX + 1 - left) / 2.0f, height - (minY - top) / 2.0f));
        return { std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
            std::max(low.y, high.y) };
    }

    // Whether the box, with the margin (in points) around it, lies on the
    // face of the board a sprite shows: from the box's middle towards each
    // of the given corners or sides, the face runs on past the box and its
    // margin before it meets the board's border (a sharp step of colour)
    // or its outside. The face itself may shade off gradually. Directions
    // are (-1, 0, 1) pairs in screen points, y up.
    static bool onFace(CCSprite* board, CCImage& image, const velorin_test::Edges& box, float margin,
        std::initializer_list<std::pair<int, int>> directions)
    {
        const CCPoint middle((box.left + box.right) / 2, (box.bottom + box.top) / 2);
        for (const auto& [dx, dy] : directions) {
            // The box's edge and the margin beyond it, in this direction.
            const CCPoint edge(dx < 0 ? box.left - margin : dx > 0 ? box.right + margin : middle.x,
                dy < 0 ? box.bottom - margin : dy > 0 ? box.top + margin : middle.y);
            const CCPoint from = inPicture(board, middle), to = inPicture(board, edge);
            const float length = std::hypot(to.x - from.x, to.y - from.y);
            const unsigned char* before = pixelAt(image, static_cast<int>(from.x), static_cast<int>(from.y));
            for (float step = 1; before && step <= length; ++step) {
                const float t = step / length;
                const unsigned char* pixel = pixelAt(image, static_cast<int>(from.x + (to.x - from.x) * t),
                    static_cast<int>(from.y + (to.y - from.y) * t));
                if (!pixel || pixel[3] < 200
                    || std::abs(pixel[0] - before[0]) + std::abs(pixel[1] - before[1])
                            + std::abs(pixel[2] - before[2])
                        > 60) {
                    return false;
                }
                before = pixel;
            }
            if (!before) {
                return false;
            }
        }
        return true;
    }

    static float litRowShare(
        const std::string& picture, const CCRect& points, bool (*isLit)(const unsigned char*) = litFace)
    {
        CCImage image;
        if (!loadPicture(picture, image)) {
            return 0;
        }
        const int left = static_cast<int>(points.getMinX() * 2);
        const int right = static_cast<int>(points.getMaxX() * 2);
        const int top = static_cast<int>(points.getMinY() * 2);
        const int bottom = static_cast<int>(points.getMaxY() * 2);
        const int width = image.getWidth(), height = image.getHeight();
        int lit = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
            bool any = false;
            for (int x = std::max(left, 0); x < std::min(right, width) && !any; ++x) {
                const unsigned char* pixel = image.getData() + (static_cast<size_t>(y) * width + x) * 4;
                any = isLit(pixel);
            }
            lit += any ? 1 : 0;
        }
        return bottom > top ? static_cast<float>(lit) / static_cast<float>(bottom - top) : 0;
    }

    // How many of the device's pixels tall the lit characters of a label of
    // the digit atlas stand: the tallest of the cells it shows, a digit
    // rather than a point (the atlas's first cell holds the first
    // character).
    static float letterHeight(CCLabelAtlas* label, const char* atlas, char first)
    {
        const std::string text = label->getString();
        const CCSize whole = label->getTexture()->getContentSize();
        const float cell = text.empty() ? 0 : label->getContentSize().width / static_cast<float>(text.size());
        float tallest = 0;
        for (char c : text) {
            const CCRect shown(cell * static_cast<float>(c - first), 0, cell, whole.height);
            tallest = std::max(tallest, litRowShare(atlas, shown));
        }
        return tallest * velorin_test::pixelHeight(label);
    }

    // The same for a sprite showing a frame of the sheet.
    static float letterHeight(CCSprite* sprite, const char* sheet)
    {
        return litRowShare(sheet, sprite->getTextureRect()) * velorin_test::pixelHeight(sprite);
    }

    // The screen's height in the device's pixels.
    static float screenPixels()
    {
        return VisibleRect::getVisibleRect().size.height * CCDirector::sharedDirector()->getContentScaleFactor();
    }

    // The nodes under the root in the order they are drawn.
    static void drawOrder(CCNode* node, std::vector<CCNode*>& order)
    {
        std::vector<CCNode*> children;
        velorin_test::fit::forEachChild(node, [&](CCNode* child) { children.push_back(child); });
        std::stable_sort(children.begin(), children.end(),
            [](CCNode* a, CCNode* b) { return a->getZOrder() < b->getZOrder(); });
        auto child = children.begin();
        for (; child != children.end() && (*child)->getZOrder() < 0; ++child) {
            drawOrder(*child, order);
        }
        order.push_back(node);
        for (; child != children.end(); ++child) {
            drawOrder(*child, order);
        }
    }

    // The promotion panel promotes what fills it: the gem tip's banner,
    // its words tall enough to read at a glance, over the two-player
    // picture, both on the board, clear of each other and of the close
    // button.
    void promotionPanelReads(MainMenuScene* menu)
    {
        tap(menu, StartMenuLayerBase::kPromotionTag);
        CCSprite* board = startMenu(menu)->getPromotionPanel();
        ASSERT_NE(board, nullptr);
        auto* tip = dynamic_cast<CCSprite*>(board->getChildByTag(StartMenuLayerBase::kPromotionTipTag));
        auto* advert = dynamic_cast<CCSprite*>(board->getChildByTag(StartMenuLayerBase::kPromotionAdvertTag));
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(advert, nullptr);
        // The words stand between the gems at the banner's ends.
        const CCRect frame = tip->getTextureRect();
        const CCRect words(frame.getMinX() + frame.size.width * 0.2f, frame.getMinY(), frame.size.width * 0.6f,
            frame.size.height);
        const float tall = litRowShare("UI_GameTipText.png", words, whiteFace) * velorin_test::pixelHeight(tip);
        EXPECT_GE(tall, screenPixels() / 30) << GetParam().name << ": the gem tip's words";

        const velorin_test::Edges whole = velorin_test::fit::worldEdges(board);
        const velorin_test::Edges banner = velorin_test::fit::worldEdges(tip);
        const velorin_test::Edges picture = velorin_test::fit::worldEdges(advert);
        expectOnScreen(whole, "the promotion panel's board");
        for (const auto& [what, part] :
            { std::pair { "gem tip", banner }, std::pair { "two-player picture", picture } }) {
            EXPECT_TRUE(velorin_test::inside(part, whole))
                << GetParam().name << ": the " << what << " " << velorin_test::describe(part)
                << " is not on the board " << velorin_test::describe(whole);
        }
        EXPECT_GE(banner.bottom, picture.top) << GetParam().name << ": the gem tip covers the two-player picture";
        const float boardHeight = whole.top - whole.bottom, boardWidth = whole.right - whole.left;
        EXPECT_GE(banner.top - picture.bottom, boardHeight * 2 / 3)
            << GetParam().name << ": what the panel promotes leaves its board bare";
        EXPECT_GE(picture.right - picture.left, boardWidth * 3 / 4) << GetParam().name;
        for (const auto& [item, area] : velorin_test::tappableButtons(board)) {
            EXPECT_TRUE(velorin_test::common(area, banner).empty())
                << GetParam().name << ": the close button " << velorin_test::describe(area) << " covers the gem tip "
                << velorin_test::describe(banner);
        }
    }

    // How to play's sample coins stand tall enough, a coin before them.
    void howToPlayCoinsRead(MainMenuScene* menu)
    {
        tap(menu, StartMenuLayerBase::kHowToPlayTag);
        auto* help = findUnder<HowToPlayLayerBase>(menu->getCCScene());
        ASSERT_NE(help, nullptr);
        auto* coins = dynamic_cast<CCLabelAtlas*>(help->getChildByTag(HowToPlayLayerBase::kSampleCoinsTag));
        CCNode* mark = help->getChildByTag(HowToPlayLayerBase::kSampleCoinMarkTag);
        ASSERT_NE(coins, nullptr);
        ASSERT_NE(mark, nullptr) << GetParam().name << ": the coins stand unlabelled";
        EXPECT_GE(letterHeight(coins, "ui_text_01.png", '0'), screenPixels() / 32)
            << GetParam().name << ": how to play's coins";
        const velorin_test::Edges digits = velorin_test::fit::worldEdges(coins);
        const velorin_test::Edges coin = velorin_test::fit::worldEdges(mark);
        expectOnScreen(digits, "how to play's coins");
        expectOnScreen(coin, "how to play's coin mark");
        EXPECT_LE(coin.right, digits.left) << GetParam().name << ": the coin mark is not before the coins";
        EXPECT_TRUE(coin.bottom < digits.top && digits.bottom < coin.top)
            << GetParam().name << ": the coin mark " << velorin_test::describe(coin) << " is not beside the coins "
            << velorin_test::describe(digits);

        // The sample rank title stands clear right of the level's slot.
        CCSpriteFrame* novice = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_text_30.png");
        CCSprite *slot = nullptr, *title = nullptr;
        velorin_test::fit::forEachChild(help, [&](CCNode* child) {
            auto* sprite = dynamic_cast<CCSprite*>(child);
            if (sprite && novice && sprite->isFrameDisplayed(novice)) {
                title = sprite;
            } else if (sprite && findUnder<CCLabelAtlas>(sprite)) {
                slot = sprite;
            }
        });
        ASSERT_NE(title, nullptr) << GetParam().name;
        ASSERT_NE(slot, nullptr) << GetParam().name;
        // The frame is in more than one sheet: the one whose texture it shows.
        std::string sheet;
        for (const char* candidate : { "UI_GameText.png", "UI_GameMenuLayer.png", "tutorial_uibox.png" }) {
            if (CCTextureCache::sharedTextureCache()->addImage(candidate) == title->getTexture()) {
                sheet = candidate;
            }
        }
        ASSERT_FALSE(sheet.empty()) << GetParam().name;
        const velorin_test::Edges word = inkEdges(title, sheet);
        const velorin_test::Edges ring = inkEdges(slot, "ui_slot_01.png");
        EXPECT_FALSE(word.empty());
        EXPECT_GE(word.left, ring.right) << GetParam().name << ": the rank title " << velorin_test::describe(word)
                                         << " overlaps the level's slot " << velorin_test::describe(ring);
    }

    // The layouts' titles stand as tall against the screen on every
    // profile: a twentieth of its height.
    void titlesRead()
    {
        PauseMenuLayerBase* pause = PauseMenuLayerBase::createFromLayout(PauseMenuLayerBase::kLayoutFile);
        GameOverLayerBase* over = GameOverLayerBase::createFromLayout();
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(over, nullptr);
        for (const auto& [what, layer] : { std::pair<const char*, CCNode*> { "Paused", pause },
                 std::pair<const char*, CCNode*> { "Game over", over } }) {
            auto* title = findUnder<CCLabelBMFont>(layer);
            ASSERT_NE(title, nullptr) << what;
            EXPECT_EQ(std::string(title->getString()), what);
            EXPECT_GE(velorin_test::pixelHeight(title), screenPixels() / 20) << GetParam().name << ": " << what;
        }
    }

    // A plate laid from pieces rounds off at both ends: under the outer
    // corners of its end pieces their pictures are clear, under the middle
    // of each end drawn.
    void expectRoundEnds(CCNode* plate, const std::string& what)
    {
        ASSERT_NE(plate, nullptr) << what;
        std::vector<CCSprite*> pieces;
        const std::function<void(CCNode*)> collect = [&](CCNode* node) {
            auto* sprite = dynamic_cast<CCSprite*>(node);
            if (sprite && !dynamic_cast<CCSpriteMerger*>(sprite)) {
                pieces.push_back(sprite);
            }
            velorin_test::fit::forEachChild(node, collect);
        };
        collect(plate);
        ASSERT_FALSE(pieces.empty()) << what;
        // Where the pieces are drawn: a plate may keep a narrower size for
        // what it lays out.
        velorin_test::Edges whole = velorin_test::fit::worldEdges(pieces[0]);
        for (CCSprite* piece : pieces) {
            const velorin_test::Edges drawn = velorin_test::fit::worldEdges(piece);
            whole = { std::min(whole.left, drawn.left), std::min(whole.bottom, drawn.bottom),
                std::max(whole.right, drawn.right), std::max(whole.top, drawn.top) };
        }
        const float middle = (whole.bottom + whole.top) / 2, inset = 1;
        for (const auto& [end, edge, inward] :
            { std::tuple { "left", whole.left, 1.0f }, std::tuple { "right", whole.right, -1.0f } }) {
            const float x = edge + inward * inset;
            CCSprite* piece = nullptr;
            for (CCSprite* candidate : pieces) {
                const velorin_test::Edges drawn = velorin_test::fit::worldEdges(candidate);
                if (drawn.left <= x && x <= drawn.right) {
                    piece = candidate;
                }
            }
            ASSERT_NE(piece, nullptr) << GetParam().name << ": " << what << " has no " << end << " end";
            std::string picture;
            for (const char* name : { "tips2_bg_01.png", "tips2_bg_02.png", "tips_bg_03.png" }) {
                if (CCTextureCache::sharedTextureCache()->addImage(name) == piece->getTexture()) {
                    picture = name;
                }
            }
            ASSERT_FALSE(picture.empty()) << GetParam().name << ": " << what << "'s " << end << " end";
            CCImage image;
            ASSERT_TRUE(loadPicture(picture, image));
            auto alpha = [&](const CCPoint& world) {
                const CCPoint at = inPicture(piece, world);
                const unsigned char* pixel = pixelAt(image, static_cast<int>(at.x), static_cast<int>(at.y));
                return pixel ? pixel[3] : 0;
            };
            for (float y : { whole.bottom + inset, whole.top - inset }) {
                EXPECT_LT(alpha(CCPoint(x, y)), 64)
                    << GetParam().name << ": " << what << "'s " << end << " end (" << picture
                    << ") is cut square";
            }
            EXPECT_GT(alpha(CCPoint(x, middle)), 200)
                << GetParam().name << ": " << what << "'s " << end << " end";
        }
    }

    // The refill countdown says what it counts: a coin and the "+5" the
    // refill pays stand by its digits, shown with them, clear of them and
    // of every button; and the laser storage's offer stands over play's
    // hints, the gem fish's badge among them.
    void playSlipsRead(GameScene* scene)
    {
        ScoreBarLayer* bar = scene->getScoreBar();
        PlayerActorBase::sharedPlayerActor()->money().setInt(100);
        tick();
        CCNode* panel = bar->getDownTimePanel();
        CCLabelAtlas* digits = bar->getCountdownLabel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(digits, nullptr);
        ASSERT_TRUE(panel->isVisible() && digits->isVisible()) << GetParam().name;
        const velorin_test::Edges count = velorin_test::fit::worldEdges(digits);
        const auto buttons = velorin_test::tappableButtons(scene->getCCScene());
        for (int tag : { ScoreBarLayer::kRefillCoinTag, ScoreBarLayer::kRefillAmountTag }) {
            CCNode* mark = panel->getChildByTag(tag);
            ASSERT_NE(mark, nullptr) << GetParam().name << ": the refill countdown stands unlabelled";
            const velorin_test::Edges drawn = velorin_test::fit::worldEdges(mark);
            expectOnScreen(drawn, "the refill countdown's mark " + std::to_string(tag));
            EXPECT_GE(drawn.left, count.right) << GetParam().name << ": mark " << tag << " covers the digits";
            for (const auto& [item, area] : buttons) {
                EXPECT_TRUE(velorin_test::common(area, drawn).empty())
                    << GetParam().name << ": button tag " << item->getTag() << " " << velorin_test::describe(area)
                    << " covers the refill countdown's mark " << tag << " " << velorin_test::describe(drawn);
            }
        }
        auto* amount = dynamic_cast<CCSprite*>(panel->getChildByTag(ScoreBarLayer::kRefillAmountTag));
        ASSERT_NE(amount, nullptr);
        EXPECT_GE(litRowShare("+5.png", amount->getTextureRect()) * velorin_test::pixelHeight(amount),
            kReadableHeight)
            << GetParam().name << ": the refill's +5";
        // One even plate lies under the digits, the coin and the "+5": the
        // pieces it is laid from, side by side, show one face down their
        // middles (the first piece may round off its outer end).
        std::vector<CCImage> pieces(3);
        const char* names[] = { "tips2_bg_01.png", "tips2_bg_02.png", "tips_bg_03.png" };
        for (size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_TRUE(loadPicture(names[i], pieces[i]));
            ASSERT_EQ(pieces[i].getHeight(), pieces[0].getHeight()) << names[i];
        }
        const int rows = pieces[0].getHeight();
        for (int y = rows / 6; y < rows * 5 / 6; ++y) {
            const unsigned char* first = pixelAt(pieces[0], pieces[0].getWidth() / 2, y);
            for (size_t i = 1; i < pieces.size(); ++i) {
                const unsigned char* other = pixelAt(pieces[i], pieces[i].getWidth() / 2, y);
                ASSERT_TRUE(first && other);
                bool same = true;
                for (int c = 0; c < 4; ++c) {
                    same = same && std::abs(first[c] - other[c]) <= 8;
                }
                EXPECT_TRUE(same) << GetParam().name << ": the refill plate's piece " << names[i]
                                  << " breaks its face at row " << y << " of " << rows;
            }
        }
        auto* plate = findUnder<CCSpriteMerger>(panel);
        ASSERT_NE(plate, nullptr);
        expectRoundEnds(plate, "the refill plate");
        PlayerActorBase::sharedPlayerActor()->money().setInt(1000);
        // The weapon-type chooser's buttons lie on a plate of the same pieces.
        bar->openWeaponTypeSwitch();
        ASSERT_NE(bar->getWeaponTypeSwitch(), nullptr);
        expectRoundEnds(
            findUnder<CCSpriteMerger>(bar->getWeaponTypeSwitch()), "the weapon-type chooser's plate");
        bar->closeWeaponTypeSwitch();
        seconds(1);

        setIntegerSetting("k_supperWeaponNum", 0);
        setBoolSetting("k_isBuyedSupperWeaponSave", false);
        bar->onSpecialWeaponButton(nullptr);
        TutorialConfirmLayer* offer = bar->getConfirmDialog();
        ASSERT_NE(offer, nullptr);
        SpecialFishManage* special = SpecialFishManage::sharedSpecialFishManage();
        special->showAppearanceHint();
        CCSprite* badge = special->getLayer() ? findUnder<CCSprite>(special->getLayer()) : nullptr;
        ASSERT_NE(badge, nullptr) << GetParam().name << ": no gem fish badge";
        std::vector<CCNode*> order;
        drawOrder(scene->getCCScene(), order);
        const auto at = [&](CCNode* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
        ASSERT_LT(at(badge), static_cast<long>(order.size()));
        EXPECT_GT(at(offer), at(badge)) << GetParam().name << ": the gem fish's badge lies over the offer's words";
        EXPECT_GT(at(offer), at(bar)) << GetParam().name << ": the score bar lies over the offer";
        bar->closeConfirmDialog();
    }

    // A pixel of the card's red sash.
    static bool sash(const unsigned char* pixel)
    {
        return pixel && pixel[3] > 200 && pixel[0] > 150 && pixel[1] < 100 && pixel[2] < 100;
    }

    // A reached card's score reads on its sash as the phone's does, at the
    // device's size: each digit's middle on the sash, the digits standing
    // a fourteenth of the card's height.
    void scoreOnSash(AchievementShareLayer* card, CCSprite* board, CCImage& face, const std::string& which)
    {
        auto* score = dynamic_cast<CCLabelAtlas*>(card->getChildByTag(AchievementShareLayer::kScoreTag));
        ASSERT_NE(score, nullptr) << which;
        const std::string digits = score->getString();
        ASSERT_FALSE(digits.empty()) << which;
        const float tall = letterHeight(score, AchievementShareLayer::kScoreDigits, '0');
        EXPECT_GE(tall, velorin_test::pixelHeight(board) / 14) << which << ": the score's digits";
        const CCSize size = score->getContentSize();
        const float cell = size.width / static_cast<float>(digits.size());
        for (size_t i = 0; i < digits.size(); ++i) {
            const CCPoint middle
                = score->convertToWorldSpace(CCPoint(cell * (static_cast<float>(i) + 0.5f), size.height / 2));
            const CCPoint at = inPicture(board, middle);
            EXPECT_TRUE(sash(pixelAt(face, static_cast<int>(at.x), static_cast<int>(at.y))))
                << which << ": the score's digit " << i << " at (" << middle.x << ", " << middle.y
                << ") is off the sash";
        }
    }

    // The card play pops up for each achievement reached, in each language:
    // its title and its description, however many lines it takes, stand on
    // the card's face, clear of its border and of each other; its score
    // stands on its sash.
    void achievementCardsRead(GameScene* scene)
    {
        struct LanguageShell : ShellPort {
            int cachedLanguage() override { return language; }
            int language = 0;
        } languages;
        ShellPort::install(&languages);
        CCImage face;
        ASSERT_TRUE(loadPicture(AchievementShareLayer::kReachedBoard, face));
        for (languages.language = 0; languages.language < 4; ++languages.language) {
            for (int index = 0; index < AchievementShareLayer::kAchievementCount; ++index) {
                AchievementShareLayer* card = AchievementShareLayer::create(index, true);
                ASSERT_NE(card, nullptr);
                card->setPosition(VisibleRect::center());
                scene->getCCScene()->addChild(card);
                auto* board = dynamic_cast<CCSprite*>(card->getChildByTag(AchievementShareLayer::kBoardTag));
                std::vector<CCLabelTTF*> labels;
                velorin_test::fit::forEachChild(card, [&](CCNode* child) {
                    if (auto* label = dynamic_cast<CCLabelTTF*>(child);
                        label && label->getTag() == AchievementShareLayer::kTextTag) {
                        labels.push_back(label);
                    }
                });
                ASSERT_NE(board, nullptr);
                ASSERT_EQ(labels.size(), 2u);
                const velorin_test::Edges title = velorin_test::fit::worldEdges(labels[0]);
                const velorin_test::Edges words = velorin_test::fit::worldEdges(labels[1]);
                const std::string which = GetParam().name + std::string(", language ")
                    + std::to_string(languages.language) + ", card " + std::to_string(index) + " \""
                    + labels[1]->getString() + "\" " + velorin_test::describe(words) + " under the title "
                    + velorin_test::describe(title) + " on the card "
                    + velorin_test::describe(velorin_test::fit::worldEdges(board));
                EXPECT_TRUE(onFace(board, face, title, 2, { { 0, 1 } })) << which << ": the title leaves the card";
                EXPECT_TRUE(onFace(board, face, words, 2, { { 0, -1 } }))
                    << which << ": the description runs onto the card's border";
                if (languages.language == 0) {
                    scoreOnSash(card, board, face, which);
                }
                card->removeFromParentAndCleanup(true);
            }
        }
        ShellPort::install(nullptr);
    }

    // The goods shop's button on a Chinese main menu (the setting on): the
    // button it draws stands on the screen, though its picture reaches over
    // the top edge.
    void lotteryButtonOnScreen()
    {
        struct ChineseShell : ShellPort {
            int cachedLanguage() override { return 1; }
        } chinese;
        ShellPort::install(&chinese);
        GameSetting::sharedGameSetting()->setElectricBusinessEnable(1);
        MainMenuScene* scene = mainMenu();
        CCMenuItem* lottery = startMenu(scene) ? startMenu(scene)->getLotteryItem() : nullptr;
        auto* item = dynamic_cast<CCMenuItemSprite*>(lottery);
        EXPECT_NE(item, nullptr) << GetParam().name;
        if (item) {
            auto* normal = dynamic_cast<CCSprite*>(item->getNormalImage());
            EXPECT_NE(normal, nullptr);
            expectOnScreen(inkEdges(normal, "ui_menu_lottery.png"), "the goods shop's button");
        }
        GameSetting::sharedGameSetting()->setElectricBusinessEnable(0);
        ShellPort::install(nullptr);
    }

    static TutorialSessionController* runningTutorial(GameScene* scene)
    {
        for (CCArray* list : { scene->getRunningControllers(), scene->getAddedControllers() }) {
            for (unsigned i = 0; list && i < list->count(); ++i) {
                if (auto* tutorial = dynamic_cast<TutorialSessionController*>(list->objectAtIndex(i))) {
                    return tutorial;
                }
            }
        }
        return nullptr;
    }

    // A first game's tutorial: its opening dialog (Start, Skip) and the
    // skip confirmation, then the tutorial itself: its skip buttons, clear
    // of the buttons of play, its instruction bar and text boxes, and the
    // closing board with its button.
    void tutorialDialogs()
    {
        TutorialStarter starter;
        GameSceneServices::install(&starter);
        setBoolSetting("TutorialPlayed", false);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(false);
        GameScene* scene = play<GameScene>();
        GameSceneServices::install(&sceneServices);
        ASSERT_NE(scene, nullptr);
        GameSceneUIMgr* ui = scene->getUIMgr();
        seconds(1.5f);
        ASSERT_NE(ui->getTutorialBeginDialog(), nullptr);
        expectFits(ui->getTutorialBeginDialog(), "tutorial's opening dialog");
        expectOnScreen(ui->getTutorialBeginDialog()->getBackground(), "the opening dialog's picture");
        ui->showTutorialSkipConfirm();
        seconds(1);
        ASSERT_NE(ui->getTutorialSkipDialog(), nullptr);
        expectFits(ui->getTutorialSkipDialog(), "tutorial's skip confirmation");
        expectOnScreen(ui->getTutorialSkipDialog()->getBackground(), "the skip confirmation's picture");
        ui->cancelTutorialSkip();

        ui->startTutorial();
        TutorialSessionController* tutorial = runningTutorial(scene);
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(tutorial->getSkipMenu(), nullptr);
        // The skip buttons blink: checked as they have faded in, with the
        // first text box up.
        seconds(1.2f);
        CCNode* music = MusicManagerLayerBred::existingShared();
        ASSERT_NE(music, nullptr);
        music->setVisible(false);
        expectFits(scene->getCCScene(), "tutorial");
        expectNoCrossings(tutorial->getSkipMenu(), scene->getCCScene(), "tutorial's skip buttons");
        ASSERT_NE(tutorial->getHintPanel(), nullptr);
        expectOnScreen(tutorial->getHintPanel()->getBackgroundSprite(), "the instruction bar");
        expectOnScreen(tutorial->getHintPanel()->getTextLabel(), "the instruction's words");
        auto* box = dynamic_cast<TutorialHintLayer*>(
            scene->getCCScene()->getChildByTag(TutorialSessionController::kTextBoxTag));
        ASSERT_NE(box, nullptr);
        expectOnScreen(findUnder<CTipBase>(box), "the text box");
        music->setVisible(true);

        tutorial->jumpToStep(23, true);
        seconds(1);
        ASSERT_NE(tutorial->getEndPanel(), nullptr);
        expectFits(tutorial->getEndPanel(), "tutorial's closing board");
        expectFits(tutorial->getSkipMenu(), "tutorial's skip buttons by the closing board");
        CCSprite* board = findUnder<CCSprite>(tutorial->getEndPanel());
        expectOnScreen(board, "the closing board");
        // What hangs on the board hangs on its picture, on the screen.
        velorin_test::Edges whole;
        bool drawn = false;
        velorin_test::fit::addPicture(board, whole, drawn);
        ASSERT_TRUE(drawn);
        expectOnScreen(whole, "the closing board with its chains");
        // The closing words stand on the board's face, clear of its border
        // and its rounded corner.
        CCImage face;
        ASSERT_TRUE(loadPicture("howtoplay0.png", face));
        int closingWords = 0;
        for (const char* name : { "ui_teach_003_1.png", "ui_teach_003_2.png" }) {
            CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
            velorin_test::fit::forEachChild(board, [&](CCNode* child) {
                auto* words = dynamic_cast<CCSprite*>(child);
                if (!words || !frame || !words->isFrameDisplayed(frame)) {
                    return;
                }
                ++closingWords;
                const velorin_test::Edges ink = inkEdges(words, "UI_ChooseSceneText.png");
                EXPECT_TRUE(onFace(board, face, ink, 4, { { 1, 1 }, { 1, -1 }, { -1, -1 }, { 1, 0 }, { 0, -1 } }))
                    << GetParam().name << ": the closing words " << name << " " << velorin_test::describe(ink)
                    << " run onto the board's border " << velorin_test::describe(velorin_test::fit::worldEdges(board));
            });
        }
        EXPECT_EQ(closingWords, 2) << GetParam().name;
        setBoolSetting("TutorialPlayed", true);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(true);
    }

    // The end of a two-player round: the panel's buttons fit, each player's
    // score stands whole clear of every button, and no button of play
    // shows through the panel.
    void fightGameOver(FightScene* fight)
    {
        for (int seat = 0; seat < 2; ++seat) {
            fight->seatPlayer(seat)->money() = 0;
        }
        tick();
        ASSERT_TRUE(fight->isGameOver());
        seconds(FightScene::kGameOverPanelDelay + 0.5f);
        GameOverLayerBase* panel = fight->getGameOverPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        expectFits(panel, "two players' game over");
        const auto buttons = velorin_test::tappableButtons(fight->getCCScene());
        for (int seat = 0; seat < 2; ++seat) {
            CCLabelTTF* score = panel->getResultLabel(seat);
            ASSERT_NE(score, nullptr);
            const velorin_test::Edges words = velorin_test::fit::worldEdges(score);
            expectOnScreen(words, "player " + std::to_string(seat + 1) + "'s score");
            for (const auto& [item, area] : buttons) {
                EXPECT_TRUE(velorin_test::common(words, area).empty())
                    << GetParam().name << ": the game over's button tag " << item->getTag() << " "
                    << velorin_test::describe(area) << " covers player " << seat + 1 << "'s score "
                    << velorin_test::describe(words);
            }
        }
        // The blur hides play, the bars and their controls too.
        ASSERT_NE(fight->getPauseOverlay(), nullptr);
        for (int seat = 0; seat < 2; ++seat) {
            EXPECT_GT(fight->getPauseOverlay()->getZOrder(), fight->getScoreBar(seat)->getZOrder())
                << GetParam().name << ": seat " << seat << "'s bar shows over the blur";
        }
        // Only the panel's own buttons are left to tap, and nothing drawn of
        // the play's buttons lies on the panel's board.
        CCNode* boardPicture = findUnder<CCSprite>(panel);
        ASSERT_NE(boardPicture, nullptr);
        const velorin_test::Edges board = velorin_test::fit::worldEdges(boardPicture);
        for (const auto& [item, area] : buttons) {
            bool ownButton = false;
            for (CCNode* node = item; node && !ownButton; node = node->getParent()) {
                ownButton = node == panel;
            }
            EXPECT_TRUE(ownButton || velorin_test::common(area, board).empty())
                << GetParam().name << ": play's button tag " << item->getTag() << " "
                << velorin_test::describe(area) << " shows on the game over's board "
                << velorin_test::describe(board);
        }
    }

    // The prompts of play: the shop when the coins run out, and each new
    // stage as the player's level reaches it.
    void playPrompts(GameScene* scene)
    {
        GameSceneUIMgr* ui = scene->getUIMgr();
        ui->showEnterShopPrompt();
        seconds(1);
        ASSERT_NE(ui->getEnterShopDialog(), nullptr);
        expectFits(ui->getEnterShopDialog(), "enter-shop prompt");
        ui->cancelEnterShop();

        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        const int level = player->getLevel();
        for (int newStageLevel : { 5, 10 }) {
            setBoolSetting("beAskTurnScene2", false);
            setBoolSetting("beAskTurnScene3", false);
            player->setLevel(newStageLevel);
            scene->showLevelUpPrompt();
            seconds(1);
            TutorialConfirmLayer* prompt = newStageLevel == 5 ? ui->getStage2Dialog() : ui->getStage3Dialog();
            ASSERT_NE(prompt, nullptr);
            expectFits(prompt, "new-stage prompt at level " + std::to_string(newStageLevel));
            scene->closeNewStagePrompt2();
            scene->closeNewStagePrompt3();
        }
        player->setLevel(level);
        seconds(1);
    }

    // The stage map, each stage's page with the stage hint, and both unlock
    // dialogs. The pages scroll; invisible areas over a page's picture and
    // its map button open the hint.
    void stageMap(StageSelectLayerBase* map, const std::string& from)
    {
        velorin_test::FitAllowance scrolling;
        scrolling.scrolls = true;
        scrolling.tapAreas = true;
        for (int stage = 1; stage <= 3; ++stage) {
            map->scrollToStage(stage);
            seconds(0.5f);
            expectFits(map, from + " stage map, stage " + std::to_string(stage), scrolling);
            map->showStageHint(nullptr);
            expectFits(map, from + " stage hint, stage " + std::to_string(stage), scrolling);
            map->removeStageHint(nullptr);
        }
        for (int stage : { 2, 3 }) {
            map->scrollToStage(stage);
            seconds(0.5f);
            map->openUnlockDialog(stage);
            ASSERT_NE(map->getUnlockDialog(), nullptr);
            expectFits(map->getUnlockDialog(), from + " unlock dialog, stage " + std::to_string(stage));
            map->getUnlockDialog()->keyBackClicked();
            tick();
            tick();
        }
    }
};

TEST_P(ScreensFitTest, EveryPanelDialogAndBoardFits)
{
    mainMenuPanels();
    lotteryButtonOnScreen();

    MainMenuScene* menu = mainMenu();
    tap(menu, 2);
    auto* map = findUnder<StageSelectLayerBase>(menu->getCCScene());
    ASSERT_NE(map, nullptr);
    stageMap(map, "main menu's");

    GameScene* scene = play<GameScene>();
    ASSERT_NE(scene, nullptr);
    ScoreBarLayer* bar = scene->getScoreBar();
    ASSERT_NE(bar, nullptr);
    // The music panel waits left of the screen until its button slides it
    // out: it is checked open.
    CCNode* music = MusicManagerLayerBred::existingShared();
    ASSERT_NE(music, nullptr);
    music->setVisible(false);
    expectFits(scene->getCCScene(), "play");
    // What the player has reads at a glance: the coin counter's digits stand
    // a twentieth of the screen's height or more, as tall on the tablet as
    // the purse they sit in.
    NumberScrollLabel* coins = bar->getMoneyCounter();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(coins->getChildren(), nullptr);
    ASSERT_GT(coins->getChildren()->count(), 0u);
    auto* digit = static_cast<CCNode*>(coins->getChildren()->objectAtIndex(0));
    const CCRect drawn = CCRectApplyAffineTransform(
        CCRect(0, 0, digit->getContentSize().width, digit->getContentSize().height), digit->nodeToWorldTransform());
    EXPECT_GE(drawn.size.height, VisibleRect::getVisibleRect().size.height / 20) << GetParam().name;
    // How tall a node stands on the screen along its own upright, however
    // it is turned.
    auto standing = [](CCNode* node) {
        const CCAffineTransform t = node->nodeToWorldTransform();
        return node->getContentSize().height * std::hypot(t.c, t.d);
    };
    // The backpack's and the bar's counts a twenty-fifth or more: the
    // phone's 16-point digits, doubled on the tablet.
    auto* backpack = findUnder<CPlayerBackpack>(scene->getCCScene());
    ASSERT_NE(backpack, nullptr);
    for (CCNode* count : { static_cast<CCNode*>(backpack->getGemLabel()),
             static_cast<CCNode*>(backpack->getLaserLabel()), static_cast<CCNode*>(bar->getSuperWeaponLabel()) }) {
        ASSERT_NE(count, nullptr);
        EXPECT_GE(standing(count), VisibleRect::getVisibleRect().size.height / 25) << GetParam().name;
    }
    music->setVisible(true);
    bar->onMusicButton(nullptr);
    seconds(0.7f);
    expectFits(scene->getCCScene(), "play, music panel open");
    bar->onMusicButton(nullptr);
    seconds(0.7f);
    playPrompts(scene);

    scene->pauseGame();
    seconds(1);
    auto* pause = dynamic_cast<PauseMenuLayerBase*>(scene->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag));
    ASSERT_NE(pause, nullptr);
    expectFits(pause, "pause menu");
    velorin_test::pressItem(pause, PauseMenuLayerBase::kStageSelect);
    seconds(1);
    map = findUnder<StageSelectLayerBase>(scene->getCCScene());
    ASSERT_NE(map, nullptr);
    stageMap(map, "pause menu's");

    FightScene* fight = play<FightScene>();
    ASSERT_NE(fight, nullptr);
    expectFits(fight->getCCScene(), "two players");
    // Each player's coins read at a glance too: a twentieth of the screen's
    // height, along the bar turned to its side.
    for (int seat = 0; seat < 2; ++seat) {
        NumberScrollLabel* counter = fight->getScoreBar(seat)->getMoneyCounter();
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(counter->getChildren(), nullptr);
        ASSERT_GT(counter->getChildren()->count(), 0u);
        EXPECT_GE(standing(static_cast<CCNode*>(counter->getChildren()->objectAtIndex(0))),
            VisibleRect::getVisibleRect().size.height / 20)
            << GetParam().name << ", seat " << seat;
    }
    fight->resumeGame();
    ASSERT_NE(fight->getScoreBar(1), nullptr);
    fight->getScoreBar(1)->onPauseButton(nullptr);
    seconds(1);
    ASSERT_NE(fight->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag), nullptr);
    auto* fightPause
        = dynamic_cast<PauseMenuLayerBase*>(fight->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag));
    ASSERT_NE(fightPause, nullptr);
    expectFits(fightPause, "two players' pause menu");
    // Its buttons stand inside its board, clear of the board's border.
    CCNode* pauseBoard = fightPause->member(PauseMenuLayerBase::kFightMenuBg);
    ASSERT_NE(pauseBoard, nullptr);
    const velorin_test::Edges board = velorin_test::fit::worldEdges(pauseBoard);
    for (const auto& [item, area] : velorin_test::tappableButtons(fightPause)) {
        EXPECT_TRUE(velorin_test::inside(area, board, (board.top - board.bottom) / 20))
            << GetParam().name << ": the two players' pause button tag " << item->getTag() << " "
            << velorin_test::describe(area) << " is not inside the board " << velorin_test::describe(board);
    }
    fight->closePauseMenu();
    seconds(1);
    fightGameOver(fight);

    tutorialDialogs();
}

// What the player reads stands tall enough on every profile (the shop's
// coin amounts and prices, the coins and gems held, the jackpot, the stage
// map's speciality ribbon, the promotion panel's gem tip, how to play's
// coins, the layouts' titles, the refill countdown's mark, the achievement
// card's score), and in its place: the jackpot's digits in their slot, the
// coins and gems held on the shop's board, the laser storage's offer over
// play's hints, the card's score on its sash, the speciality on its ribbon
// clear of the stage picture's frame, the plates rounded at both ends.
TEST_P(ScreensFitTest, WhatThePlayerReadsStandsTallEnoughInItsPlace)
{
    GameScene* scene = play<GameScene>();
    ASSERT_NE(scene, nullptr);
    ShopLayerBase* shop = ShopLayerBase::openOver(scene, 0);
    ASSERT_NE(shop, nullptr);
    seconds(1);
    // Each label with its atlas and the atlas's first character.
    std::vector<std::tuple<std::string, CCLabelAtlas*, const char*, char>> words;
    ShopUserInterface* list = shop->getItemList();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 8; ++i) {
        CCNode* menu = list->getChildByTag(ShopUserInterface::kFirstItemTag + i);
        ASSERT_NE(menu, nullptr) << i;
        auto* item
            = dynamic_cast<CCMenuItemSprite*>(static_cast<CCNode*>(menu->getChildren()->objectAtIndex(0)));
        ASSERT_NE(item, nullptr) << i;
        auto* face = dynamic_cast<HelpPurchaeItemLayerBase*>(item->getNormalImage());
        ASSERT_NE(face, nullptr) << i;
        const std::string pack = "pack " + std::to_string(i + 1);
        words.emplace_back(pack + "'s coins", face->getAmountLabel(), "ui_shop_num_04.png", '0');
        words.emplace_back(pack + "'s price", face->getPriceLabel(), "ui_shop_num_01.png", '.');
    }
    words.emplace_back("the coins held", shop->getHoldingLabel(0), "ui_shop_num_01.png", '.');
    words.emplace_back("the gems held", shop->getHoldingLabel(1), "ui_shop_num_01.png", '.');
    ASSERT_NE(shop->getJackpot(), nullptr);
    NumberScrollLabel* jackpot = shop->getJackpot()->getCounter();
    ASSERT_NE(jackpot, nullptr);
    ASSERT_NE(jackpot->getChildren(), nullptr);
    words.emplace_back("the jackpot's digit",
        dynamic_cast<CCLabelAtlas*>(static_cast<CCNode*>(jackpot->getChildren()->objectAtIndex(0))),
        "ui_shop_num_02.png", '0');
    for (const auto& [what, label, atlas, first] : words) {
        ASSERT_NE(label, nullptr) << what;
        const float tall = letterHeight(label, atlas, first);
        EXPECT_GE(tall, kReadableHeight) << GetParam().name << ": " << what;
    }

    // The jackpot's slot is the smallest picture of the shop under the
    // point the layout keeps for the jackpot; its board the largest.
    CCNode* spot = shop->getMember(ShopLayerBase::kJiangLiPoing);
    ASSERT_NE(spot, nullptr);
    const CCPoint slotPoint = spot->getParent()->convertToWorldSpace(spot->getPosition());
    velorin_test::Edges slot, board;
    float slotArea = 0, boardArea = 0;
    velorin_test::fit::forEachChild(shop, [&](CCNode* child) {
        if (!dynamic_cast<CCSprite*>(child) || !child->isVisible()) {
            return;
        }
        const velorin_test::Edges e = velorin_test::fit::worldEdges(child);
        const float area = (e.right - e.left) * (e.top - e.bottom);
        if (area > boardArea) {
            board = e;
            boardArea = area;
        }
        if (e.left <= slotPoint.x && slotPoint.x <= e.right && e.bottom <= slotPoint.y && slotPoint.y <= e.top
            && (slotArea == 0 || area < slotArea)) {
            slot = e;
            slotArea = area;
        }
    });
    ASSERT_GT(slotArea, 0) << GetParam().name;
    const velorin_test::Edges digits = velorin_test::fit::worldEdges(jackpot);
    EXPECT_TRUE(velorin_test::inside(digits, slot))
        << GetParam().name << ": the jackpot's digits " << velorin_test::describe(digits)
        << " are not in their slot " << velorin_test::describe(slot);
    for (int which = 0; which < 2; ++which) {
        const velorin_test::Edges held = velorin_test::fit::worldEdges(shop->getHoldingLabel(which));
        EXPECT_TRUE(velorin_test::inside(held, board))
            << GetParam().name << ": the " << (which == 0 ? "coins" : "gems") << " held "
            << velorin_test::describe(held) << " are not on the shop's board "
            << velorin_test::describe(board);
    }
    shop->closeShop();
    seconds(1);
    playSlipsRead(scene);
    achievementCardsRead(scene);

    // The second stage's page on the map: the speciality on its ribbon.
    MainMenuScene* menu = mainMenu();
    tap(menu, 2);
    auto* map = findUnder<StageSelectLayerBase>(menu->getCCScene());
    ASSERT_NE(map, nullptr);
    map->scrollToStage(2);
    seconds(0.5f);
    CCNode* page = map->getMap()->getChildByTag(StageSelectLayerBase::panelTag(2));
    ASSERT_NE(page, nullptr);
    CCSprite* speciality = nullptr;
    velorin_test::fit::forEachChild(page, [&](CCNode* child) {
        CCArray* inner = child->getChildren();
        if (dynamic_cast<CCSprite*>(child) && inner && inner->count() == 1
            && dynamic_cast<CCSprite*>(inner->objectAtIndex(0))) {
            speciality = static_cast<CCSprite*>(inner->objectAtIndex(0));
        }
    });
    ASSERT_NE(speciality, nullptr) << GetParam().name;
    // A frame of the stage map's text sheet.
    const float ribbon = letterHeight(speciality, "UI_ChooseSceneText.png");
    EXPECT_GE(ribbon, kReadableHeight) << GetParam().name << ": the speciality ribbon's words";
    // They stand on the ribbon, clear of the stage picture's frame laid
    // over its end.
    CCSpriteFrame* frameName
        = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("UI_selectStage_bg_0.png");
    CCSprite* frame = nullptr;
    velorin_test::fit::forEachChild(page, [&](CCNode* child) {
        auto* sprite = dynamic_cast<CCSprite*>(child);
        if (sprite && frameName && sprite->isFrameDisplayed(frameName)) {
            frame = sprite;
        }
    });
    ASSERT_NE(frame, nullptr) << GetParam().name;
    auto* ribbonPlate = static_cast<CCSprite*>(speciality->getParent());
    const velorin_test::Edges ink = inkEdges(speciality, "UI_ChooseSceneText.png");
    const velorin_test::Edges framed = velorin_test::fit::worldEdges(frame);
    const velorin_test::Edges plate = inkEdges(ribbonPlate, "UI_selectStage_2_1.png");
    EXPECT_TRUE(velorin_test::common(ink, framed).empty())
        << GetParam().name << ": the speciality's words " << velorin_test::describe(ink)
        << " run under the stage picture's frame " << velorin_test::describe(framed);
    EXPECT_TRUE(velorin_test::inside(ink, plate))
        << GetParam().name << ": the speciality's words " << velorin_test::describe(ink)
        << " leave the ribbon " << velorin_test::describe(plate);

    // How to play, then the promotion panel over it (it opens over any
    // panel): one menu for both.
    menu = mainMenu();
    howToPlayCoinsRead(menu);
    promotionPanelReads(menu);
    titlesRead();
}

// A tap on a HUD button is the button's: the cannon neither aims nor fires
// at it and no coin goes, whether the button is an empty slot or not and
// whether a teaching tip stands over the backpack or not.
TEST_P(ScreensFitTest, EveryHudButtonTakesItsOwnTaps)
{
    GameScene* scene = play<GameScene>();
    ASSERT_NE(scene, nullptr);
    // The round's session joins at the end of the first frame.
    seconds(0.2f);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(1000);
    auto* backpack = findUnder<CPlayerBackpack>(scene->getCCScene());
    ASSERT_NE(backpack, nullptr);
    const float height = VisibleRect::getVisibleRect().size.height;
    auto touch = [height](void (CCEGLViewProtocol::*phase)(int, const int[], const float[], const float[]),
                     const CCPoint& at) {
        int id = 0;
        float x = at.x, y = height - at.y;
        (CCEGLView::sharedOpenGLView()->*phase)(1, &id, &x, &y);
    };
    const CCRect visible = VisibleRect::getVisibleRect();
    // Every button a finger can reach is pressed at its middle and let go
    // of by a cancel, so that none acts: the press alone decides who has
    // the touch.
    auto pressEveryButton = [&](const std::string& state) {
        int pressed = 0;
        for (const auto& [item, area] : velorin_test::tappableButtons(scene->getCCScene())) {
            const CCPoint middle((area.left + area.right) / 2, (area.bottom + area.top) / 2);
            if (!visible.containsPoint(middle)) {
                continue;
            }
            const CCPoint aim = scene->getLastAimPoint();
            touch(&CCEGLViewProtocol::handleTouchesBegin, middle);
            EXPECT_EQ(scene->getShotQueue()->count(), 0u)
                << GetParam().name << ", " << state << ": a press on item tag " << item->getTag() << " "
                << velorin_test::describe(area) << " fires";
            EXPECT_TRUE(scene->getLastAimPoint().equals(aim))
                << GetParam().name << ", " << state << ": a press on item tag " << item->getTag() << " aims";
            touch(&CCEGLViewProtocol::handleTouchesCancel, middle);
            scene->getShotQueue()->removeAllObjects();
            ++pressed;
        }
        EXPECT_GE(pressed, 5) << GetParam().name << ", " << state;
    };
    // A whole tap on the laser slot: no bullet, no coin, however long after.
    auto tapLaserSlot = [&](const std::string& state) {
        CCNode* slot = backpack->getNoLaserMark();
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(velorin_test::fit::shown(slot)) << state;
        const CCPoint at = slot->getParent()->convertToWorldSpace(slot->getPosition());
        touch(&CCEGLViewProtocol::handleTouchesBegin, at);
        touch(&CCEGLViewProtocol::handleTouchesEnd, at);
        seconds(0.5f);
        EXPECT_EQ(scene->objectsInGroup(ActorGroups::kHeroBullet)->count(), 0u)
            << GetParam().name << ", " << state;
        EXPECT_EQ(player->money().intValue(), 1000) << GetParam().name << ", " << state;
    };

    backpack->setLaserNumber(0);
    pressEveryButton("no lasers in stock");
    tapLaserSlot("no lasers in stock");
    backpack->setLaserNumber(3);
    pressEveryButton("lasers in stock");

    // The confusion shells' teaching tip risen over the backpack.
    backpack->setLaserNumber(0);
    player->setToxicFogNum(1);
    player->setSpecialCannonTeaching(6);
    scene->updateSpecialShellTeaching();
    seconds(1.2f);
    ASSERT_NE(scene->getHudLayer()->getChildByTag(6), nullptr);
    pressEveryButton("the teaching tip up");
    tapLaserSlot("the teaching tip up");
    // The tip of the equipped confusion shells, as the chooser shows it.
    player->setSpecialCannonTeaching(16);
    equipShellType(sharedShellType(), BulletActor::kConfusionShell);
    seconds(1.2f);
    pressEveryButton("the equipped shells' tip up");
    tapLaserSlot("the equipped shells' tip up");
    equipShellType(sharedShellType(), BulletActor::kNoShell);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ScreensFitTest, velorin_test::everyScreenDevice(), velorin_test::screenDeviceName);

} // namespace
