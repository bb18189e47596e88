/*
 * Tests a quad particle system built from description files that each test writes into a temporary
 * bundle. Covered: emission rate and totals, duration, the gravity and radius movement modes,
 * refused descriptions, embedded textures, blending, quad geometry, resizing, auto-removal and
 * position types. SetUp seeds the C random generator and writes an 8×8 white spark.png, which
 * every description names by default. Each test loads through load(), which clears the plist cache
 * before parsing. TearDown purges the autorelease pools, texture cache and plist cache so nothing
 * carries into the next test. The assert counter records the engine's assert reports, so tests can
 * check which method reported.
 */
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"

#include "assets/writers/ParticleWriter.h"
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/support/zip_support/ZipUtils.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "engine2d/textures/CCTextureCache.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine2d;
using assets::ParticleDescription;

namespace {

class ParticleSystemTest : public velorin_test::EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // A fixed seed makes any values drawn from the C generator repeat from run to run, so the
        // particle counts and positions checked below stay the same.
        std::srand(7);
        spark = pngFile(8, 8, { 255, 255, 255, 255 });
        bundle.write("spark.png", std::string(spark.begin(), spark.end()));
    }

    void TearDown() override
    {
        CCPoolManager::purgePoolManager();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgePlistDataCache();
        EngineGLTest::TearDown();
    }

    // The bytes of a PNG of one colour.
    std::vector<unsigned char> pngFile(int width, int height, std::vector<unsigned char> rgba)
    {
        // Builds width×height copies of one RGBA pixel, encodes them as a PNG in the temporary
        // home, and reads the file back. Each call overwrites made.png, so the returned bytes are
        // the only lasting copy.
        std::vector<unsigned char> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        }
        const std::string path = home.path() + "/made.png";
        EXPECT_TRUE(ImageCodec::encodePng(path, width, height, pixels.data()));
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    // 50 particles living 2 s each give the emission rate of 50 / 2 = 25 a second that the first
    // test expects.
    static ParticleDescription description()
    {
        ParticleDescription d;
        d.maxParticles = 50;
        d.particleLifespan = 2;
        d.textureFileName = "spark.png";
        return d;
    }

    CCParticleSystemQuad* load(const std::string& name, const ParticleDescription& d)
    {
        // Returns null when the description is refused, as DescriptionsThatCannotBeUsed checks.
        bundle.write(name, assets::particleDescriptionXml(d));
        // Descriptions are rewritten under one name: no remembered bytes.
        CCFileUtils::purgePlistDataCache();
        return CCParticleSystemQuad::particleWithFile(name.c_str());
    }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
    // Records the engine's assert reports, so a test can ask whether any were made and which
    // method made the last one.
    velorin_test::AssertCounter asserts;
    std::vector<unsigned char> spark;
};

TEST_F(ParticleSystemTest, EmissionFollowsTheRateAndStopsAtTheTotal)
{
    CCParticleSystemQuad* system = load("fx.plist", description());
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 25);
    EXPECT_NE(system->getTexture(), nullptr);
    // 0.1 s at 25 a second is 2.5 particles, of which 2 are born.
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 2u);
    for (int frame = 0; frame < 18; ++frame) {
        system->update(0.1f);
    }
    // After 1.9 s, 47.5 particles are due; the tolerance of 1 allows for the float sums of the
    // frame times.
    EXPECT_NEAR(system->getParticleCount(), 47, 1); // 1.9 s at 25 a second
    // These frames run from 2.0 s to 2.9 s. The first particles reach their 2 s life and die as
    // new ones are born, and the count never passes the total of 50.
    for (int frame = 0; frame < 10; ++frame) {
        system->update(0.1f);
        EXPECT_LE(system->getParticleCount(), 50u);
    }
    EXPECT_TRUE(asserts.empty());
}

TEST_F(ParticleSystemTest, DurationEndsEmission)
{
    struct Case {
        float duration;
        int emittingUpdates;
    };
    // Each case pairs a duration with the number of updates that add particles. With -1 every
    // update emits and the system stays active. With 0.5, the updates ending at 0.15, 0.30, 0.45
    // and 0.60 s emit, the last because it crosses 0.5. With 0, only the first update emits.
    for (const Case& c : { Case { -1, 40 }, Case { 0.5f, 4 }, Case { 0, 1 } }) {
        SCOPED_TRACE(c.duration);
        ParticleDescription d = description();
        d.duration = c.duration;
        d.maxParticles = 1000;
        // 1000 particles over a 100 s life gives a rate of 10 a second, so each 0.15 s update is
        // due 1.5 particles and births at least one while emission lasts.
        d.particleLifespan = 100; // 10 a second
        CCParticleSystemQuad* system = load("fx.plist", d);
        ASSERT_NE(system, nullptr);
        int emitting = 0;
        for (int frame = 0; frame < 40; ++frame) {
            const unsigned before = system->getParticleCount();
            system->update(0.15f);
            // No particle dies within the 100 s life, so any growth in the count means births in
            // that update.
            emitting += system->getParticleCount() > before;
        }
        EXPECT_EQ(emitting, c.emittingUpdates);
        EXPECT_EQ(system->isActive(), c.duration == -1);
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveByTheirModes)
{
    ParticleDescription gravity = description();
    // At angle 0 the whole speed of 100 points goes along x, so x grows by 100 for each second the
    // particle has lived.
    gravity.speed = 100;
    gravity.angle = 0;
    gravity.gravityy = -10;
    gravity.startParticleSize = 6;
    gravity.finishParticleSize = -1;
    CCParticleSystemQuad* falling = load("gravity.plist", gravity);
    ASSERT_NE(falling, nullptr);
    falling->update(0.1f);
    falling->update(0.5f);
    const CCParticle& first = falling->getParticles()[0];
    // The particle born in the first update is moved by that update's 0.1 s and then by 0.5 s, so
    // x is 100 × 0.6 = 60.
    EXPECT_NEAR(first.pos.x, 60, 1e-3); // both updates moved it
    EXPECT_LT(first.pos.y, 0);
    EXPECT_FLOAT_EQ(first.size, 6); // an end size of -1 keeps the start size

    ParticleDescription radius = description();
    // Emitter type 1 is the radius mode. maxRadius becomes the start radius and minRadius the end
    // radius, as the two checks below show.
    radius.emitterType = 1;
    radius.maxRadius = 40;
    radius.minRadius = 10;
    radius.rotatePerSecond = 90;
    CCParticleSystemQuad* spiral = load("radius.plist", radius);
    ASSERT_NE(spiral, nullptr);
    EXPECT_FLOAT_EQ(spiral->getStartRadius(), 40);
    EXPECT_FLOAT_EQ(spiral->getEndRadius(), 10);
    EXPECT_TRUE(asserts.empty());
    spiral->update(0.1f);
    const CCParticle& p = spiral->getParticles()[0];
    // The radius shrinks by 40 − 10 = 30 over the 2 s life, so after 0.1 s it is 40 − 1.5 = 38.5.
    EXPECT_NEAR(p.modeB.radius, 40 - 30 * 0.1f / 2, 1e-3); // toward the end radius over the life
    EXPECT_NEAR(std::hypot(p.pos.x, p.pos.y), p.modeB.radius, 1e-3);
    // Speed belongs to the gravity mode, so asking it of a radius-mode system makes getSpeed
    // report an assert.
    spiral->getSpeed();
    EXPECT_TRUE(asserts.lastReportFrom("getSpeed"));
}

TEST_F(ParticleSystemTest, DescriptionsThatCannotBeUsed)
{
    ParticleDescription badType = description();
    // Only emitter types 0 and 1 appear in these tests; type 2 is refused while the description is
    // read.
    badType.emitterType = 2;
    EXPECT_EQ(load("type.plist", badType), nullptr);
    EXPECT_TRUE(asserts.lastReportFrom("initWithDictionary"));

    ParticleDescription tooMany = description();
    // A negative total is refused like a bad type, but no report source is checked for it.
    tooMany.maxParticles = -1;
    EXPECT_EQ(load("many.plist", tooMany), nullptr);

    EXPECT_EQ(CCParticleSystemQuad::particleWithFile("absent.plist"), nullptr);
    EXPECT_TRUE(asserts.lastReportFrom("initWithFile"));

    // No total: accepted, and nothing is ever born.
    ParticleDescription none = description();
    none.maxParticles = 0;
    CCParticleSystemQuad* empty = load("none.plist", none);
    ASSERT_NE(empty, nullptr);
    empty->update(1);
    EXPECT_EQ(empty->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, EmbeddedTexturesAreDecodedAndKeptPerDescription)
{
    ParticleDescription red = description();
    red.textureFileName.clear();
    red.textureImageData = assets::embeddedImageText(pngFile(4, 4, { 255, 0, 0, 255 }));
    // A copy of red, so the two descriptions differ only in their picture data and texture name.
    ParticleDescription green = red;
    green.textureImageData = assets::embeddedImageText(pngFile(2, 2, { 0, 255, 0, 255 }));
    // A named file that is missing falls back to the embedded picture.
    green.textureFileName = "missing.png";

    CCParticleSystemQuad* first = load("fx/red.plist", red);
    CCParticleSystemQuad* second = load("fx/green.plist", green);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->getTexture(), nullptr);
    ASSERT_NE(second->getTexture(), nullptr);
    EXPECT_NE(first->getTexture(), second->getTexture());
    // Widths of 4 and 2 show that each system got its own decoded picture, not one shared texture.
    EXPECT_EQ(first->getTexture()->getPixelsWide(), 4u);
    EXPECT_EQ(second->getTexture()->getPixelsWide(), 2u);
    EXPECT_TRUE(asserts.empty());

    // Loading a description again finds its texture in the cache.
    CCParticleSystemQuad* again = load("fx/red.plist", red);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTexture(), first->getTexture());
}

TEST_F(ParticleSystemTest, EmbeddedTexturesThatDoNotDecodeAreRejected)
{
    // More than the engine unpacks: 65 MiB of zeros in a small stream.
    const std::vector<unsigned char> bomb
        = assets::gzipBytes(std::vector<unsigned char>(kInflateLimit + (1u << 20)));
    struct Case {
        const char* name;
        std::string data;
    };
    const Case cases[] = {
        { "not Base64", "====" },
        { "not compressed", assets::base64Encode({ 1, 2, 3, 4, 5, 6 }) },
        { "not an image", assets::embeddedImageText({ 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g' }) },
        { "beyond the unpacking limit", assets::base64Encode(bomb) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleDescription d = description();
        d.textureFileName.clear();
        d.textureImageData = c.data;
        // The counter is cleared before each case, so the report checked belongs to that case
        // alone.
        asserts.clear();
        EXPECT_EQ(load("bad.plist", d), nullptr);
        EXPECT_TRUE(asserts.lastReportFrom("loadTexture"));
    }

    // No texture at all is reported and accepted.
    ParticleDescription bare = description();
    bare.textureFileName.clear();
    asserts.clear();
    EXPECT_NE(load("bare.plist", bare), nullptr);
    // Exactly one report, for the missing texture, and the system is still returned.
    EXPECT_EQ(asserts.count(), 1);
}

TEST_F(ParticleSystemTest, BlendFollowsTheTexturesAlpha)
{
    CCParticleSystemQuad* system = load("fx.plist", description());
    ASSERT_NE(system, nullptr);
    CCTexture2D* straight = velorin_test::makeTexture(2, 2, velorin_test::Rgba(255, 255, 255, 255));
    // makeTexture's texture is not premultiplied, which is what makes setTexture replace the blend
    // set just before.
    ASSERT_FALSE(straight->hasPremultipliedAlpha());
    system->setBlendFunc({ GL_ONE, GL_ONE_MINUS_SRC_ALPHA });
    system->setTexture(straight);
    // With straight alpha, the ONE / ONE_MINUS_SRC_ALPHA pair set just before gives way to
    // SRC_ALPHA / ONE_MINUS_SRC_ALPHA.
    EXPECT_EQ(system->getBlendFunc(), (ccBlendFunc { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));

    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    CCTexture2D* other = velorin_test::makeTexture(2, 2, velorin_test::Rgba(255, 255, 255, 255));
    system->setTexture(other);
    // Additive blending survives a texture change.
    EXPECT_TRUE(system->isBlendAdditive());
    system->setBlendAdditive(false);
    // Turning additive off restores the straight-alpha pair for this texture.
    EXPECT_EQ(system->getBlendFunc(), (ccBlendFunc { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
    // The test releases the two textures it made.
    straight->release();
    other->release();
}

TEST_F(ParticleSystemTest, QuadsAreSquaresTurnedClockwise)
{
    CCParticleSystemQuad* system = load("fx.plist", description());
    ASSERT_NE(system, nullptr);
    CCParticle particle {};
    particle.size = 10;
    particle.color = { 1, 0.5f, 0, 1 };
    system->updateQuadWithParticle(&particle, CCPoint(100, 50));
    const ccQuad* quads = system->getTextureAtlas()->getQuads();
    // A size of 10 puts each corner 5 from the centre (100, 50): bottom-left at (95, 45) and
    // top-right at (105, 55).
    EXPECT_FLOAT_EQ(quads[0].bl.vertices.x, 95);
    EXPECT_FLOAT_EQ(quads[0].bl.vertices.y, 45);
    EXPECT_FLOAT_EQ(quads[0].tr.vertices.x, 105);
    EXPECT_FLOAT_EQ(quads[0].tr.vertices.y, 55);
    // Colour components are scaled by 255 and truncated, so 0.5 becomes 127.
    EXPECT_EQ(quads[0].br.colors, (ccColor4B { 255, 127, 0, 255 }));

    particle.rotation = 90;
    system->updateQuadWithParticle(&particle, CCPoint(100, 50));
    // Turned 90° clockwise, the bottom-left corner moves to where the top-left was, (95, 55).
    EXPECT_NEAR(quads[0].bl.vertices.x, 95, 1e-4);
    EXPECT_NEAR(quads[0].bl.vertices.y, 55, 1e-4);

    // Every quad spans the whole texture.
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(quads[0].br.texCoords.u, 1);
    EXPECT_FLOAT_EQ(quads[0].br.texCoords.v, 1);
}

TEST_F(ParticleSystemTest, TotalsGrowWithFreshParticlesAndShrinkWithoutReallocating)
{
    CCParticleSystemQuad* system = load("fx.plist", description());
    ASSERT_NE(system, nullptr);
    for (int frame = 0; frame < 10; ++frame) {
        system->update(0.1f);
    }
    const unsigned live = system->getParticleCount();
    ASSERT_GT(live, 20u);

    // Lowering the total keeps the atlas at its 50 quads. The live particles already exceed 20, so
    // none are born, and none of them has reached its 2 s life.
    system->setTotalParticles(20);
    EXPECT_EQ(system->getTextureAtlas()->getCapacity(), 50u);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), live); // none born, none died yet

    system->setTotalParticles(100);
    // Raising the total reallocates the atlas to 100 quads.
    EXPECT_EQ(system->getTextureAtlas()->getCapacity(), 100u);
    system->setEmissionRate(0);
    // With emission at 0 no particle is born, so a count of 0 shows every particle from before the
    // resize is gone.
    system->update(0.01f); // the zeroed particles die one by one
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AutoRemovalWaitsForTheLastParticle)
{
    ParticleDescription d = description();
    d.duration = 1;
    d.maxParticles = 10;
    d.particleLifespan = 1;
    CCParticleSystemQuad* system = load("fx.plist", d);
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    CCNode* parent = CCNode::create();
    parent->addChild(system);
    for (int frame = 0; frame < 12; ++frame) {
        system->update(0.1f);
    }
    // By 1.2 s emission has ended, but particles born near 1 s are still alive, so the system
    // keeps its parent.
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), parent);
    // The loop stops as soon as auto-removal detaches the system, after its last particle dies.
    for (int frame = 0; frame < 12 && system->getParent(); ++frame) {
        system->update(0.1f);
    }
    EXPECT_EQ(parent->getChildren()->count(), 0u);
}

TEST_F(ParticleSystemTest, FreeParticlesStayInTheWorldWhileGroupedOnesFollowTheEmitter)
{
    struct Case {
        int type;
        float drawnX;
    };
    // A free particle stays where it was born in the world, so after the emitter moves by 50 it is
    // drawn at −50 in the emitter's space. A grouped particle moves with the emitter and stays at
    // 0.
    for (const Case& c : { Case { kCCPositionTypeFree, -50 }, Case { kCCPositionTypeGrouped, 0 } }) {
        SCOPED_TRACE(c.type);
        CCParticleSystemQuad* system = load("fx.plist", description());
        ASSERT_NE(system, nullptr);
        system->setPositionType(c.type);
        system->setPosition(CCPoint(0, 0));
        system->update(0.1f);
        system->setPosition(CCPoint(50, 0));
        // A zero-length step redraws the quads for the new position without ageing or moving the
        // particles.
        system->update(0);
        const ccQuad& quad = system->getTextureAtlas()->getQuads()[0];
        EXPECT_NEAR((quad.bl.vertices.x + quad.br.vertices.x) / 2, c.drawnX, 1e-3);
    }
}

} // namespace
