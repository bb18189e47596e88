// Bitmap-font labels and particle systems read from layouts: every property
// applied (particle values read whole where the layout keeps them whole, only
// the emitter mode's own values set), the fallback font, a missing particle
// texture, and confused or impossible values left out.
#include "engine2d/extern/CCBReader/CCBReader.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/LayoutWriter.h"
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "engine2d/textures/CCTextureCache.h"
#include "tests/support/FontFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using assets::Layout;
using assets::LayoutNode;

namespace {

// The fallback font differs from the test font only in its line height.
constexpr unsigned int kFallbackLineHeight = 12;

// Reads layouts that it writes into the fixture's bundle, on a 480×320 window, and checks the
// labels and particle systems the reader builds from them.
class CCBReaderLabelParticleTest : public velorin_test::FontFixture {
protected:
    CCBReaderLabelParticleTest()
        : FontFixture(480, 320)
    {
    }

    void SetUp() override
    {
        FontFixture::SetUp();
        CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
        // fontDescription writes a font whose line height is kFallbackLineHeight, so a label built
        // with the fallback font can be told from one built with test.fnt.
        writePage("spark.png", 8);
        bundle.write("missing-font.fnt", fontDescription("\n", kFallbackLineHeight));
    }

    void TearDown() override
    {
        // end only purges at the next main-loop pass, so one is run by hand before the caller and
        // the font fixture go.
        CCDirector::sharedDirector()->end();
        CCDirector::sharedDirector()->mainLoop();
        CCDirectorCaller::destroy();
        FontFixture::TearDown();
    }

    CCNode* load(const Layout& layout, const char* name = "screen.ccb")
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that
        // return void; the reader gets the bare name, not the full path.
        EXPECT_TRUE(assets::writeLayout(bundle.path() + "/" + name, layout));
        return CCBReader::sharedReader()->nodeGraphFromFile(name);
    }

    static CCNode* child(CCNode* node, unsigned index)
    {
        // The child is cast without a check.
        return static_cast<CCNode*>(node->getChildren()->objectAtIndex(index));
    }
};

LayoutNode label(const char* font, const char* text)
{
    LayoutNode node("CCLabelBMFont");
    // set returns the node, so calls chain and the result can take further set calls before it is
    // added.
    node.set("fontFile", font).set("string", text);
    return node;
}

// Both modes' values are in the layout, as the editor keeps them; only the
// chosen mode's are set.
LayoutNode particles(int mode)
{
    // Fractional values such as startSize 12.7, endSpin 90.9, speed 100.8 and rotatePerSecond 45.5
    // show which properties the reader reads whole (12, 90, 100, 45), while emissionRate 7.5,
    // duration 2.25 and life 1.5 keep their fractions.
    LayoutNode node("CCParticleSystem");
    node.set("spriteFile", "spark.png")
        .set("emitterMode", mode)
        .set("emissionRate", 7.5)
        .set("duration", 2.25)
        .set("posVar", assets::layoutPoint(3, 4))
        .set("totalParticles", 40)
        .set("life", 1.5)
        .set("lifeVar", 0.25)
        .set("startSize", 12.7)
        .set("startSizeVar", 2)
        .set("endSize", 6)
        .set("endSizeVar", 1)
        .set("startSpin", 10)
        .set("startSpinVar", 5)
        .set("endSpin", 90.9)
        .set("endSpinVar", 15)
        .set("startColor", assets::layoutColor4(1, 0.5, 0.25, 1))
        .set("startColorVar", assets::layoutColor4(0.1, 0.2, 0.3, 0.4))
        .set("endColor", assets::layoutColor4(0, 0, 1, 0.5))
        .set("endColorVar", assets::layoutColor4(0.5, 0.6, 0.7, 0.8))
        .set("blendFunc", assets::layoutBlendFunc(770, 1))
        .set("startRadius", 50)
        .set("startRadiusVar", 5)
        .set("endRadius", 10)
        .set("endRadiusVar", 2)
        .set("rotatePerSecond", 45.5)
        .set("rotatePerSecondVar", 9)
        .set("gravity", assets::layoutPoint(0, -30))
        .set("angle", 90)
        .set("angleVar", 20)
        .set("speed", 100.8)
        .set("speedVar", 10)
        .set("tangentialAccel", 3)
        .set("tangentialAccelVar", 1)
        .set("radialAccel", -4)
        .set("radialAccelVar", 2);
    return node;
}

bool sameColor(const ccColor4F& a, const ccColor4F& b)
{
    // All four channels are compared exactly, so a colour must come through without rounding.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(CCBReaderLabelParticleTest, LabelsAndParticleSystemsTakeTheirProperties)
{
    LayoutNode root("CCNode");
    // A red of 256 + 10 is expected to come out as 10, wrapped into a byte.
    root.add(label("test.fnt", "AB 12")
                 .set("color", assets::layoutColor(256 + 10, 20, 30))
                 .set("opacity", 128)
                 .set("position", assets::layoutPoint(100, 50))
                 .set("tag", 1));
    root.add(particles(kCCParticleModeGravity).set("tag", 2).set("position", assets::layoutPoint(30, 40)));
    // A radius-mode system asking for 3000 particles, more than a system is first made with, to
    // check that it grows.
    root.add(particles(kCCParticleModeRadius).set("tag", 3).set("totalParticles", 3000));
    // A bare system with only a texture: every other value is whatever the writer puts in for a
    // new emitter.
    root.add(LayoutNode("CCParticleSystem").set("spriteFile", "spark.png").set("tag", 4));
    // Collects the reader's report lines; a load with every value well formed must leave none.
    velorin_test::ReportLog log;
    CCNode* node = load(Layout(root));
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildren()->count(), 4u);

    auto* text = dynamic_cast<CCLabelBMFont*>(node->getChildByTag(1));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getString(), "AB 12");
    EXPECT_EQ(text->getConfiguration(), loadFontConfiguration("test.fnt"));
    EXPECT_EQ(text->getColor(), (ccColor3B { 10, 20, 30 }));
    EXPECT_EQ(text->getOpacity(), 128);
    EXPECT_TRUE(text->getPosition().equals(CCPoint(100, 50)));

    auto* gravity = dynamic_cast<CCParticleSystemQuad*>(node->getChildByTag(2));
    ASSERT_NE(gravity, nullptr);
    auto* radius = dynamic_cast<CCParticleSystemQuad*>(node->getChildByTag(3));
    ASSERT_NE(radius, nullptr);
    for (CCParticleSystemQuad* system : { gravity, radius }) {
        // addImage returns the texture already in the cache, so equal pointers mean the system
        // uses the one loaded for spark.png.
        EXPECT_EQ(system->getTexture(), CCTextureCache::sharedTextureCache()->addImage("spark.png"));
        EXPECT_FLOAT_EQ(system->getEmissionRate(), 7.5f);
        EXPECT_FLOAT_EQ(system->getDuration(), 2.25f);
        EXPECT_TRUE(system->getPosVar().equals(CCPoint(3, 4)));
        EXPECT_FLOAT_EQ(system->getLife(), 1.5f);
        EXPECT_FLOAT_EQ(system->getLifeVar(), 0.25f);
        EXPECT_EQ(system->getStartSize(), 12.0f); // read whole
        EXPECT_EQ(system->getStartSizeVar(), 2.0f);
        EXPECT_EQ(system->getEndSize(), 6.0f);
        EXPECT_EQ(system->getEndSizeVar(), 1.0f);
        EXPECT_EQ(system->getStartSpin(), 10.0f);
        EXPECT_EQ(system->getStartSpinVar(), 5.0f);
        EXPECT_EQ(system->getEndSpin(), 90.0f);
        EXPECT_EQ(system->getEndSpinVar(), 15.0f);
        EXPECT_TRUE(sameColor(system->getStartColor(), ccColor4F { 1, 0.5f, 0.25f, 1 }));
        EXPECT_TRUE(sameColor(system->getStartColorVar(), ccColor4F { 0.1f, 0.2f, 0.3f, 0.4f }));
        EXPECT_TRUE(sameColor(system->getEndColor(), ccColor4F { 0, 0, 1, 0.5f }));
        EXPECT_TRUE(sameColor(system->getEndColorVar(), ccColor4F { 0.5f, 0.6f, 0.7f, 0.8f }));
        // The blend pair 770, 1 from the layout is expected to count as additive.
        EXPECT_TRUE(system->isBlendAdditive());
        // Neither mode sets the position type in the layout, so grouped comes from the reader for
        // both systems.
        EXPECT_EQ(system->getPositionType(), kCCPositionTypeGrouped);
    }
    EXPECT_EQ(gravity->getEmitterMode(), kCCParticleModeGravity);
    EXPECT_EQ(gravity->getTotalParticles(), 40u);
    EXPECT_TRUE(gravity->getPosition().equals(CCPoint(30, 40)));
    EXPECT_TRUE(gravity->getGravity().equals(CCPoint(0, -30)));
    EXPECT_EQ(gravity->getAngle(), 90.0f);
    EXPECT_EQ(gravity->getAngleVar(), 20.0f);
    // 100.8 read whole gives 100.
    EXPECT_EQ(gravity->getSpeed(), 100.0f);
    EXPECT_EQ(gravity->getSpeedVar(), 10.0f);
    EXPECT_EQ(gravity->getTangentialAccel(), 3.0f);
    EXPECT_EQ(gravity->getTangentialAccelVar(), 1.0f);
    EXPECT_EQ(gravity->getRadialAccel(), -4.0f);
    EXPECT_EQ(gravity->getRadialAccelVar(), 2.0f);

    EXPECT_EQ(radius->getEmitterMode(), kCCParticleModeRadius);
    EXPECT_EQ(radius->getTotalParticles(), 3000u); // more than the system was made with
    // The texture atlas must grow along with the total, or the extra particles would have no
    // quads.
    EXPECT_EQ(radius->getTextureAtlas()->getCapacity(), 3000u);
    // The layout's angle of 90 belongs to gravity mode, so the radius system keeps 0.
    EXPECT_EQ(radius->getAngle(), 0.0f); // a gravity-mode value, left alone
    EXPECT_EQ(radius->getStartRadius(), 50.0f);
    EXPECT_EQ(radius->getStartRadiusVar(), 5.0f);
    EXPECT_EQ(radius->getEndRadius(), 10.0f);
    EXPECT_EQ(radius->getEndRadiusVar(), 2.0f);
    // 45.5 read whole gives 45.
    EXPECT_EQ(radius->getRotatePerSecond(), 45.0f);
    EXPECT_EQ(radius->getRotatePerSecondVar(), 9.0f);

    // No value of the other mode was touched: that would have raised the
    // mode accessors' assertions.
    EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();
    EXPECT_TRUE(log.lines().empty()) << log.text();

    // The systems emit, the writer's new emitter among them, and what they
    // emit can be seen.
    auto* plain = dynamic_cast<CCParticleSystemQuad*>(node->getChildByTag(4));
    ASSERT_NE(plain, nullptr);
    for (CCParticleSystemQuad* system : { gravity, plain }) {
        // Half a second at an emission rate of 7.5 is enough to emit at least one particle; the
        // bare system must emit with the writer's defaults too.
        system->update(0.5f);
        ASSERT_GT(system->getParticleCount(), 0u);
        EXPECT_GT(system->getParticles()[0].color.a, 0.0f);
        EXPECT_GT(system->getParticles()[0].size, 0.0f);
        EXPECT_NE(system->getBlendFunc().src, 0u);
    }
}

TEST_F(CCBReaderLabelParticleTest, MissingFontsAndTexturesFallBackWithOneLine)
{
    // A font file whose only page names an image that does not exist.
    bundle.write("no-page.fnt",
        "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n"
        "page id=0 file=\"no-such-page.png\"\n");
    struct Case {
        const char* what;
        LayoutNode node;
        const char* named; // in the report line
        // Expected line height of the fallback label; 0 means the label is left out altogether.
        unsigned int fallbackLineHeight; // 0: the label is left out
    };
    std::vector<Case> cases;
    cases.push_back({ "absent font", label("absent.fnt", "AB"), "absent.fnt", kFallbackLineHeight });
    cases.push_back(
        { "font without its page", label("no-page.fnt", "AB"), "no-page.fnt", kFallbackLineHeight });
    cases.push_back({ "no font named", label("", "AB"), "layout font ", kFallbackLineHeight });
    // Last in the list because it deletes the fallback font, which the cases before it still need.
    cases.push_back({ "no fallback either", label("absent.fnt", "AB"), "missing-font.fnt", 0 });

    for (Case& c : cases) {
        if (c.fallbackLineHeight == 0) {
            // Deleted before this case's load, and never written back in this test.
            std::remove((bundle.path() + "/missing-font.fnt").c_str());
        }
        LayoutNode root("CCNode");
        // The node is moved into the root; tag 2 is a plain sibling that must survive whatever
        // happens to the label.
        root.add(std::move(c.node.set("tag", 1).set("color", assets::layoutColor(1, 2, 3))));
        root.add(LayoutNode("CCNode").set("tag", 2));
        velorin_test::ReportLog log;
        CCNode* node = load(Layout(root));
        ASSERT_NE(node, nullptr) << c.what;
        // Each failure gives exactly one report line, naming the font that failed; with no font
        // named, the line reads "layout font ".
        ASSERT_EQ(log.lines().size(), 1u) << c.what << ": " << log.text();
        EXPECT_NE(log.lines()[0].find(c.named), std::string::npos) << c.what << ": " << log.text();
        auto* fallback = dynamic_cast<CCLabelBMFont*>(node->getChildByTag(1));
        if (c.fallbackLineHeight == 0) {
            EXPECT_EQ(fallback, nullptr) << c.what;
            // The label is dropped and only the sibling with tag 2 remains.
            EXPECT_EQ(node->getChildren()->count(), 1u) << c.what;
            continue;
        }
        ASSERT_NE(fallback, nullptr) << c.what;
        EXPECT_EQ(fallback->getConfiguration()->getCommonHeight(), c.fallbackLineHeight) << c.what;
        EXPECT_STREQ(fallback->getString(), "AB") << c.what;
        // Even with the fallback font, the label keeps its text and colour from the layout.
        EXPECT_EQ(fallback->getColor(), (ccColor3B { 1, 2, 3 })) << c.what;
    }

    // A missing particle texture leaves the emitter untextured.
    velorin_test::ReportLog log;
    // Here the layout's root is the particle system itself, so the loaded node is cast directly.
    CCNode* node = load(Layout(particles(kCCParticleModeGravity).set("spriteFile", "no-spark.png")));
    auto* system = dynamic_cast<CCParticleSystemQuad*>(node);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    // The rest of the properties still apply: the total is the layout's 40.
    EXPECT_EQ(system->getTotalParticles(), 40u);
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.lines()[0].find("no-spark.png"), std::string::npos) << log.text();
    EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();
}

TEST_F(CCBReaderLabelParticleTest, ConfusedLabelAndParticleValuesAreLeftAtTheirDefaultsWithOneLine)
{
    using assets::PlistArray;
    using assets::PlistDictionary;
    // What the node holds when the value is left out: a label's own, or that
    // of a system made as the reader makes them.
    auto* fresh = new CCParticleSystemQuad();
    // Made with 2048 particles, which the test takes as the size the reader makes systems with, so
    // that each left-out value can be compared with the default it has there.
    ASSERT_TRUE(fresh->initWithTotalParticles(2048));
    fresh->autorelease();
    auto* freshRadius = new CCParticleSystemQuad();
    ASSERT_TRUE(freshRadius->initWithTotalParticles(2048));
    freshRadius->autorelease();
    // Radius-mode defaults, for the one case whose value only radius mode reads.
    freshRadius->setEmitterMode(kCCParticleModeRadius);
    const auto text = [](CCNode* node) { return dynamic_cast<CCLabelBMFont*>(node); };
    const auto system = [](CCNode* node) { return dynamic_cast<CCParticleSystem*>(node); };
    struct Case {
        const char* what;
        LayoutNode node;
        std::function<bool(CCNode*)> kept;
        // Report lines the case should leave; the font given as a dictionary leaves two, one for
        // the font value and one for the fallback font.
        size_t lines = 1;
    };
    const Case cases[] = {
        { "label text as an array", label("test.fnt", "AB").set("string", PlistArray { "A" }),
            [&](CCNode* n) { return std::string(text(n)->getString()).empty(); } },
        { "font file as a dictionary", label("test.fnt", "AB").set("fontFile", PlistDictionary {}),
            [&](CCNode* n) { return text(n)->getConfiguration()->getCommonHeight() == kFallbackLineHeight; },
            2 }, // and the fallback font's line
        { "label colour of four", label("test.fnt", "AB").set("color", PlistArray { 1, 2, 3, 4 }),
            [&](CCNode* n) { return text(n)->getColor() == ccWHITE; } },
        { "label opacity as an array", label("test.fnt", "AB").set("opacity", PlistArray { 128 }),
            [&](CCNode* n) { return text(n)->getOpacity() == 255; } },
        { "particle colour of three", particles(0).set("startColor", PlistArray { 1, 1, 1 }),
            [&](CCNode* n) { return sameColor(system(n)->getStartColor(), fresh->getStartColor()); } },
        { "particle colour variance of texts in arrays",
            particles(0).set("endColorVar", PlistArray { PlistArray { 1 }, 1, 1, 1 }),
            [&](CCNode* n) { return sameColor(system(n)->getEndColorVar(), fresh->getEndColorVar()); } },
        { "blend function as a text", particles(0).set("blendFunc", "770,1"),
            [&](CCNode* n) {
                // Both halves must stay at the default, so the text "770,1" must not be parsed
                // into a pair.
                return system(n)->getBlendFunc().src == fresh->getBlendFunc().src
                    && system(n)->getBlendFunc().dst == fresh->getBlendFunc().dst;
            } },
        { "size as a point", particles(0).set("startSize", assets::layoutPoint(1, 2)),
            [&](CCNode* n) { return system(n)->getStartSize() == fresh->getStartSize(); } },
        { "gravity of three", particles(0).set("gravity", PlistArray { 0, -30, 0 }),
            [&](CCNode* n) { return system(n)->getGravity().equals(fresh->getGravity()); } },
        { "radius value as a dictionary", particles(1).set("endRadius", PlistDictionary {}),
            [&](CCNode* n) { return system(n)->getEndRadius() == freshRadius->getEndRadius(); } },
        { "texture as an array", particles(0).set("spriteFile", PlistArray { "spark.png" }),
            [&](CCNode* n) { return system(n)->getTexture() == nullptr; } },
        { "emitter mode 2", particles(0).set("emitterMode", 2),
            [&](CCNode* n) { return system(n)->getEmitterMode() == fresh->getEmitterMode(); } },
        { "negative total", particles(0).set("totalParticles", -1),
            [&](CCNode* n) { return system(n)->getTotalParticles() == fresh->getTotalParticles(); } },
        { "total beyond one system", particles(0).set("totalParticles", 16385),
            [&](CCNode* n) { return system(n)->getTotalParticles() == fresh->getTotalParticles(); } },
    };
    for (const Case& c : cases) {
        LayoutNode root("CCNode");
        // Copied because the cases are const and set changes the node.
        LayoutNode node = c.node;
        root.add(node.set("tag", 1));
        velorin_test::ReportLog log;
        // Every case loads the same file name, one after another.
        CCNode* built = load(Layout(root), "confused.ccb");
        ASSERT_NE(built, nullptr) << c.what;
        CCNode* child = built->getChildByTag(1);
        ASSERT_NE(child, nullptr) << c.what;
        EXPECT_TRUE(c.kept(child)) << c.what;
        EXPECT_EQ(log.lines().size(), c.lines) << c.what << ": " << log.text();
        // The same confused.ccb is rewritten for each case, so the cached plist data is dropped so
        // that the next load reads the new file.
        CCFileUtils::purgePlistDataCache();
    }
    EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();

    // The largest total one system draws is taken.
    LayoutNode root("CCNode");
    // 16384 is the largest total accepted; 16385 in the cases above fell back to the default.
    root.add(particles(0).set("totalParticles", 16384).set("tag", 1));
    velorin_test::ReportLog log;
    CCNode* built = load(Layout(root));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(dynamic_cast<CCParticleSystem*>(built->getChildByTag(1))->getTotalParticles(), 16384u);
    // An accepted total leaves no report line.
    EXPECT_TRUE(log.lines().empty()) << log.text();
    EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();
}

} // namespace
