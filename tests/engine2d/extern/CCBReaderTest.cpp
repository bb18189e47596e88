// Layouts written by the layout writer and read back into node trees: custom
// classes with their member setters and load hook, owner assignment, button
// clicks, reference points, fallback pictures, and layouts that are cut,
// confused in their types or too new.
#include "engine2d/extern/CCBReader/CCBReader.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/LayoutWriter.h"
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

using namespace engine2d;
using assets::Layout;
using assets::LayoutNode;

namespace {

// Event log shared by the test classes' setters, load hook and click handlers; SetUp clears it,
// and the tests compare it to exact sequences, so the order of entries matters.
std::vector<std::string> g_readerEvents;

// Formats an event as its label plus the node's tag, e.g. "restartItem 10" for the button tagged
// 10; a node whose tag was never set shows -1, as "register -1" below expects.
std::string tagged(const char* what, CCNode* node)
{
    return std::string(what) + " " + std::to_string(node->getTag());
}

// A layout layer as the screens declare them: two members, the load hook and
// the click handler write down what happens to them.
class TestScreenLayer : public CObject {
public:
    // Factory that SetUp registers under "TestScreenLayer", the name the layout's customClass
    // property gives.
    static CCObject* createInstance() { return new TestScreenLayer(); }

    // Logs itself, then fills m_memberSetters keyed by "set" plus the member name; the first test
    // expects this entry before any property, so the tag still reads -1.
    void registerMemberSetters() override
    {
        g_readerEvents.push_back(tagged("register", this));
        // The only setter that keeps its node: it casts the owner back to TestScreenLayer, so it
        // must only be reached with this layer as the owner.
        m_memberSetters["setrestartItem"] = [](CObject* owner, CCNode* node) {
            g_readerEvents.push_back(tagged("restartItem", node));
            static_cast<TestScreenLayer*>(owner)->restartItem = node;
        };
        // Records the node and keeps nothing; in the first test it gets the menu tagged 2, and it
        // is expected to run after its buttons' setters.
        m_memberSetters["settitle"]
            = [](CObject*, CCNode* node) { g_readerEvents.push_back(tagged("title", node)); };
    }
    // Expected after every member setter, as "loaded 1".
    void onNodeLoaded() override { g_readerEvents.push_back(tagged("loaded", this)); }
    // Handles buttons whose target is 1; the sender is the clicked item, so its tag shows which
    // button fired.
    void onMenuItemClicked(CCObject* sender) override
    {
        g_readerEvents.push_back(tagged("screen click", static_cast<CCNode*>(sender)));
    }

    // Stays null unless the layout assigns restartItem with type 1.
    CCNode* restartItem = nullptr;
};

// The object that loads a layout and owns some of its nodes.
class Owner : public CObject {
public:
    // The owner's only member setter, for type 2 named closeItem; the first test's "noSuchMember"
    // has no entry and is expected to log nothing.
    Owner()
    {
        m_memberSetters["setcloseItem"]
            = [](CObject*, CCNode* node) { g_readerEvents.push_back(tagged("closeItem", node)); };
    }
    // Handles buttons whose target is 2.
    void onMenuItemClicked(CCObject* sender) override
    {
        g_readerEvents.push_back(tagged("owner click", static_cast<CCNode*>(sender)));
    }
};

// Image button with normal and selected pictures only, leaving the disabled one to the reader's
// fallback; target 1 sends clicks to the root, 2 to the owner, as the first test shows.
LayoutNode item(int tag, int target)
{
    LayoutNode node("CCMenuItemImage");
    node.set("spriteFileNormal", "button.png").set("spriteFileSelected", "button.png").set("tag", tag);
    node.set("target", target);
    return node;
}

// Fixture on a 480 by 320 surface; each test writes layouts and pictures into a temporary bundle,
// reads them back with a fresh Owner, and expects the assert counter to stay empty.
class CCBReaderTest : public velorin_test::EngineGLTest {
protected:
    CCBReaderTest()
        : EngineGLTest(480, 320)
    {
    }

    void SetUp() override
    {
        // Must run first: the steps below use the director, bundle and registry it prepares.
        EngineGLTest::SetUp();
        // Registered for each test, as start-up would: the purge of the
        // director after an earlier test emptied the registry.
        CClassFactory::getInstance()->registerClass("TestScreenLayer", &TestScreenLayer::createInstance);
        CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
        // button.png's 40 by 30 size becomes each item's size; missing-texture.png is what the
        // reader shows when a picture is absent.
        writeImage("button.png", 40, 30);
        writeImage("missing-texture.png", 8, 8);
        g_readerEvents.clear();
        // Created here and released in TearDown; load passes it to every read.
        owner = new Owner();
    }

    void TearDown() override
    {
        owner->release();
        // Ending the director and running one more main loop lets the purge happen inside this
        // test, the same purge that empties the class registry SetUp refills; only then are the
        // frame caller, caches and pools torn down.
        CCDirector::sharedDirector()->end();
        CCDirector::sharedDirector()->mainLoop();
        CCDirectorCaller::destroy();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgePlistDataCache();
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    void writeImage(const std::string& name, int width, int height)
    {
        // Every byte is 200; 40 by 30 gives 4800 bytes, sized in size_t before multiplying.
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 200);
        // ASSERT in a void helper returns from this helper only, not from the test.
        ASSERT_TRUE(ImageCodec::encodePng(bundle.path() + "/" + name, width, height, pixels.data()));
    }

    // Writes the layout under name and reads it back by that same relative name with the fixture's
    // owner; the write is only EXPECTed, so a failed write still reaches the read. Tests that
    // reuse one name purge the plist data cache between loads.
    CCNode* load(const Layout& layout, const char* name = "screen.ccb")
    {
        EXPECT_TRUE(assets::writeLayout(bundle.path() + "/" + name, layout));
        return CCBReader::sharedReader()->nodeGraphFromFile(name, owner);
    }

    static CCNode* child(CCNode* node, unsigned index)
    {
        // Children keep the order they were added in; no bounds check here, so callers assert the
        // count first.
        return static_cast<CCNode*>(node->getChildren()->objectAtIndex(index));
    }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
    velorin_test::AssertCounter asserts;
    Owner* owner = nullptr;
};

TEST_F(CCBReaderTest, CustomClassGetsItsMembersBeforeItsLoadHookAndButtonsClickTheirTargets)
{
    LayoutNode root("CCLayer");
    root.set("customClass", "TestScreenLayer").set("tag", 1);
    LayoutNode menu("CCMenu");
    // Type 1 assigns to the root's members, type 2 to the owner's, as the expected log shows.
    menu.set("tag", 2).set("memberVarAssignmentType", 1).set("memberVarAssignmentName", "title");
    menu.add(item(10, 1).set("memberVarAssignmentType", 1).set("memberVarAssignmentName", "restartItem"));
    menu.add(item(11, 2).set("memberVarAssignmentType", 2).set("memberVarAssignmentName", "closeItem"));
    // An empty selector is expected to give no click: tag 12 is absent from the click log below.
    menu.add(item(12, 1).set("selector", ""));
    // With no selector key the button is still expected to click the root, and its zOrder of -3 to
    // hold.
    menu.add(item(13, 1).remove("selector").set("zOrder", -3));
    // The owner has no setter for this name, so nothing is logged, yet the button still clicks the
    // owner.
    menu.add(item(14, 2).set("memberVarAssignmentType", 2).set("memberVarAssignmentName", "noSuchMember"));
    root.add(std::move(menu));
    // Expected to be left out of the tree, so the root ends with one child.
    root.add(LayoutNode("CCLabelTTF").set("tag", 3));

    CCNode* node = load(Layout(root));
    ASSERT_NE(node, nullptr);
    TestScreenLayer* screen = dynamic_cast<TestScreenLayer*>(node);
    ASSERT_NE(screen, nullptr);
    // Setters run in document order for the buttons, the menu's own setter after its children, and
    // the load hook last.
    EXPECT_EQ(g_readerEvents,
        (std::vector<std::string> { "register -1", // before any property was set
            "restartItem 10", "closeItem 11", "title 2", "loaded 1" }));
    ASSERT_EQ(screen->getChildren()->count(), 1u); // the unknown class is left out
    CCMenu* buttons = dynamic_cast<CCMenu*>(child(screen, 0));
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->getChildren()->count(), 5u);
    EXPECT_EQ(screen->restartItem, buttons->getChildByTag(10));
    EXPECT_EQ(buttons->getChildByTag(13)->getZOrder(), -3);

    g_readerEvents.clear();
    // Activates tags 10 to 14; the one with an empty selector adds nothing.
    for (int tag = 10; tag <= 14; ++tag) {
        static_cast<CCMenuItem*>(buttons->getChildByTag(tag))->activate();
    }
    EXPECT_EQ(g_readerEvents,
        (std::vector<std::string> {
            "screen click 10", "owner click 11", "screen click 13", "owner click 14" }));

    // The picture's size is the item's; the fallback fills the missing third.
    auto* first = static_cast<CCMenuItemSprite*>(buttons->getChildByTag(10));
    EXPECT_TRUE(first->getContentSize().equals(CCSize(40, 30)));
    // addImage hands back the cached texture, so pointer equality shows the disabled picture uses
    // the fallback file.
    EXPECT_EQ(static_cast<CCSprite*>(first->getDisabledImage())->getTexture(),
        CCTextureCache::sharedTextureCache()->addImage("missing-texture.png"));
    EXPECT_TRUE(asserts.empty());
}

TEST_F(CCBReaderTest, ReferencePointsPlaceNodesOnTheVisibleRect)
{
    // Expected points come from the visible rect at run time, not from fixed numbers.
    const CCRect v = VisibleRect::getVisibleRect();
    const float x = v.origin.x, y = v.origin.y, w = v.size.width, h = v.size.height;
    // Type 0 keeps the absolute position; 1 to 3 are the bottom left, centre and right; 4 to 6 the
    // centre; 7 to 9 the top left, centre and right; 10 the origin. Were the rect 0,0 by 480,320,
    // type 9 would expect (460, 300).
    const CCPoint bases[] = { CCPoint(5, 7), CCPoint(x, y), CCPoint(x + w / 2, y), CCPoint(x + w, y),
        CCPoint(x + w / 2, y + h / 2), CCPoint(x + w / 2, y + h / 2), CCPoint(x + w / 2, y + h / 2),
        CCPoint(x, y + h), CCPoint(x + w / 2, y + h), CCPoint(x + w, y + h), CCPoint(0, 0) };

    LayoutNode root("CCNode");
    for (int type = 0; type <= 10; ++type) {
        // Each child carries absolute (5, 7) and relative (-20, -20); only type 0 should use the
        // absolute one.
        root.add(LayoutNode("CCNode")
                     .set("refPointType", type)
                     .set("position", assets::layoutPoint(5, 7))
                     .set("positionRelative", assets::layoutPoint(-20, -20)));
    }
    CCNode* node = load(Layout(root));
    ASSERT_NE(node, nullptr);
    for (int type = 0; type <= 10; ++type) {
        const CCPoint expected = type == 0 ? bases[0] : CCPoint(bases[type].x - 20, bases[type].y - 20);
        const CCPoint seen = child(node, static_cast<unsigned>(type))->getPosition();
        EXPECT_TRUE(seen.equals(expected)) << "type " << type << ": (" << seen.x << ", " << seen.y << ")";
    }
    EXPECT_TRUE(asserts.empty());
}

TEST_F(CCBReaderTest, SpritesAndLayersTakeTheirPropertiesAndMissingPicturesFallBack)
{
    LayoutNode root("CCLayerGradient");
    // A red of 266 is expected to keep its low byte: 266 & 0xff = 10.
    root.set("color", assets::layoutColor(256 + 10, 20, 30))
        .set("endColor", assets::layoutColor(40, 50, 60))
        .set("opacity", 200)
        .set("endOpacity", 100)
        .set("vector", assets::layoutPoint(1, 0))
        .set("touchEnabled", true)
        .set("contentSize", assets::layoutSize(10, 10));
    root.add(LayoutNode("CCSprite")
                 .set("spriteFile", "button.png")
                 .set("flipX", true)
                 .set("opacity", 300)
                 .set("scaleX", 2.5)
                 .set("rotation", 30.0)
                 .set("visible", false)
                 .set("blendFunc", assets::layoutBlendFunc(770, 1)));
    root.add(LayoutNode("CCSprite").set("spriteFile", "no-such-picture.png"));

    // Captures stderr around the load only, so the count below sees only the reader's lines.
    testing::internal::CaptureStderr();
    CCNode* node = load(Layout(root));
    const std::string log = testing::internal::GetCapturedStderr();
    auto* gradient = dynamic_cast<CCLayerGradient*>(node);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), (ccColor3B { 10, 20, 30 }));
    EXPECT_EQ(gradient->getEndColor(), (ccColor3B { 40, 50, 60 }));
    EXPECT_EQ(gradient->getStartOpacity(), 200);
    EXPECT_EQ(gradient->getEndOpacity(), 100);
    EXPECT_TRUE(gradient->isTouchEnabled());
    EXPECT_TRUE(gradient->getContentSize().equals(CCDirector::sharedDirector()->getWinSize()));

    auto* sprite = static_cast<CCSprite*>(child(gradient, 0));
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_EQ(sprite->getOpacity(), 300 & 0xff);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 30.0f);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->getBlendFunc().dst, 1u);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(40, 30)));

    auto* fallback = static_cast<CCSprite*>(child(gradient, 1));
    EXPECT_EQ(fallback->getTexture(), CCTextureCache::sharedTextureCache()->addImage("missing-texture.png"));
    EXPECT_NE(log.find("no-such-picture.png"), std::string::npos);
    // One line for the missing picture; the wrapped values must log nothing.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_TRUE(asserts.empty());
}

// A layer holding a menu with one button and a sprite, for a change to spoil.
template <typename Change> Layout confusedLayout(Change change)
{
    LayoutNode root("CCLayer");
    LayoutNode sprite("CCSprite");
    sprite.set("spriteFile", "button.png");
    LayoutNode menu("CCMenu");
    menu.add(item(1, 2));
    // The change runs before menu and sprite are moved into the root so its edits land; menu is
    // added first, making it child 0 and the sprite child 1, which the next test's lambdas rely
    // on.
    change(root, sprite, menu);
    root.add(std::move(menu));
    root.add(std::move(sprite));
    return Layout(std::move(root));
}

TEST_F(CCBReaderTest, PropertiesOfTheWrongKindAreLeftAtTheirDefaultsWithOneLine)
{
    using assets::PlistArray;
    using assets::PlistDictionary;
    // The sprite is child 1; the button is the menu's first child.
    const auto sprite = [](CCNode* root) { return static_cast<CCSprite*>(child(root, 1)); };
    const auto button = [](CCNode* root) { return static_cast<CCMenuItem*>(child(child(root, 0), 0)); };
    struct Case {
        const char* what;
        Layout layout;
        // Returns true when the spoiled property kept its default.
        std::function<bool(CCNode*)> kept;
    };
    const Case cases[] = {
        { "position as a text", confusedLayout([](auto&, auto& s, auto&) { s.set("position", "1,2"); }),
            [&](CCNode* root) { return sprite(root)->getPosition().equals(CCPointZero); } },
        { "point of three", confusedLayout([](auto&, auto& s, auto&) {
             // A three-element point is expected to leave the anchor at its default (0.5, 0.5).
             s.set("anchorPoint", PlistArray { 1, 2, 3 });
         }),
            [&](CCNode* root) { return sprite(root)->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)); } },
        { "colour of dictionaries", confusedLayout([](auto&, auto& s, auto&) {
             s.set("color", PlistArray { PlistDictionary {}, 2, 3 });
         }),
            [&](CCNode* root) { return sprite(root)->getColor() == ccWHITE; } },
        { "flag as an array", confusedLayout([](auto& r, auto&, auto&) { r.set("visible", PlistArray {}); }),
            [&](CCNode* root) { return root->isVisible(); } },
        { "tag as an array", confusedLayout([](auto&, auto& s, auto&) { s.set("tag", PlistArray { 7 }); }),
            [&](CCNode* root) { return sprite(root)->getTag() == -1; } },
        { "selector as an integer array",
            confusedLayout([](auto&, auto&, auto& m) { m.children[0].set("selector", PlistArray { 1 }); }),
            [&](CCNode* root) {
                // The button's target is 2, so even with a spoiled selector one owner click is
                // expected.
                button(root)->activate();
                return g_readerEvents == std::vector<std::string> { "owner click 1" };
            } },
        { "member name as a dictionary", confusedLayout([](auto&, auto&, auto& m) {
             // Type 2 with a dictionary name: no owner setter runs, so the log stays empty.
             m.set("memberVarAssignmentName", PlistDictionary {}).set("memberVarAssignmentType", 2);
         }),
            [&](CCNode*) { return g_readerEvents.empty(); } },
    };
    for (const Case& c : cases) {
        g_readerEvents.clear();
        velorin_test::ReportLog log;
        CCNode* root = load(c.layout, "confused.ccb");
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_TRUE(c.kept(root)) << c.what;
        // Each spoiled property must give exactly one report line.
        EXPECT_EQ(log.lines().size(), 1u) << c.what << ": " << log.text();
        // Needed because every case reuses confused.ccb.
        CCFileUtils::purgePlistDataCache();
    }
    EXPECT_TRUE(asserts.empty());
}

TEST_F(CCBReaderTest, BrokenLayoutsGiveNoNodeAndOneLine)
{
    using assets::PlistArray;
    using assets::PlistDictionary;
    struct Case {
        const char* what;
        Layout layout;
    };
    std::vector<Case> cases;
    Layout newer(LayoutNode("CCNode"));
    // Newer than the version 2 that builds below.
    newer.fileVersion = 3;
    cases.push_back({ "version 3", newer });
    Layout foreign(LayoutNode("CCNode"));
    foreign.fileType = "SomethingElse";
    cases.push_back({ "file type", foreign });
    // An unknown class at the root refuses the whole file, while an unknown child in the first
    // test is only skipped.
    cases.push_back({ "root of an unknown class", Layout(LayoutNode("CCScrollView")) });

    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        CCNode* node = load(c.layout, "broken.ccb");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(node, nullptr) << c.what;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
        CCFileUtils::purgePlistDataCache();
    }
    // No setter or load hook may run for a refused file.
    EXPECT_TRUE(g_readerEvents.empty());
    EXPECT_TRUE(asserts.empty());

    // Damage to the tree itself refuses the whole layout.
    const auto damaged = [](const char* key, assets::PlistValue value) {
        // Replaces the value of key in the top-level nodeGraph dictionary only, leaving the
        // children's own fields untouched; a key that is absent leaves the document whole.
        assets::PlistValue document = assets::layoutDocument(confusedLayout([](auto&, auto&, auto&) {}));
        for (auto& [name, graph] : std::get<PlistDictionary>(document.value)) {
            if (name != "nodeGraph") {
                continue;
            }
            for (auto& [field, old] : std::get<PlistDictionary>(graph.value)) {
                if (field == key) {
                    old = value;
                }
            }
        }
        return assets::plistXml(document);
    };
    struct Damage {
        const char* what;
        std::string xml;
    };
    const Damage damages[] = {
        { "children not an array", damaged("children", "none") },
        { "a child not a dictionary", damaged("children", PlistArray { "CCSprite" }) },
        { "properties not a dictionary", damaged("properties", PlistArray {}) },
    };
    for (const Damage& d : damages) {
        // Written as raw XML, since the damage is made on the plist document, not on a Layout.
        bundle.write("damaged.ccb", d.xml);
        velorin_test::ReportLog log;
        EXPECT_EQ(CCBReader::sharedReader()->nodeGraphFromFile("damaged.ccb", owner), nullptr) << d.what;
        EXPECT_EQ(log.lines().size(), 1u) << d.what << ": " << log.text();
        CCFileUtils::purgePlistDataCache();
    }
    EXPECT_TRUE(asserts.empty());

    // Version 2 builds.
    Layout current(LayoutNode("CCNode"));
    EXPECT_NE(load(current), nullptr);

    // Cut short anywhere, or not there at all: the file cannot be read.
    const std::string whole
        = assets::plistXml(assets::layoutDocument(confusedLayout([](auto&, auto&, auto&) {})));
    // Cuts at 0 (an empty file), a third, half, and 12 bytes before the end; each must give no
    // node and one assert from nodeGraphFromFile.
    for (size_t cut : { size_t(0), whole.size() / 3, whole.size() / 2, whole.size() - 12 }) {
        bundle.write("cut.ccb", whole.substr(0, cut));
        // Cleared before each cut so functions() lists only this cut's asserts.
        asserts.clear();
        EXPECT_EQ(CCBReader::sharedReader()->nodeGraphFromFile("cut.ccb", owner), nullptr) << cut;
        EXPECT_EQ(asserts.functions(), std::vector<std::string> { "nodeGraphFromFile" }) << cut;
    }
    asserts.clear();
    // Called without an owner; a file never written must fail the same way a cut one does.
    EXPECT_EQ(CCBReader::sharedReader()->nodeGraphFromFile("absent.ccb"), nullptr);
    EXPECT_EQ(asserts.functions(), std::vector<std::string> { "nodeGraphFromFile" });
}

} // namespace
