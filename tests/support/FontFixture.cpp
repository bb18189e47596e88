/*
 * Builds a bitmap-font fixture: SetUp writes a white page PNG and a .fnt text into the temporary
 * bundle. TearDown purges the font, autorelease pool, texture and plist caches before the base
 * class resets GL state, so no cached font or texture outlives its context.
 */
#include "tests/support/FontFixture.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/textures/CCTextureCache.h"

#include <vector>

namespace velorin_test {

void FontFixture::SetUp()
{
    // The base SetUp runs first, so the GL context is checked and the caches are reset before any
    // file is written.
    EngineGLTest::SetUp();
    writePage("test.png");
    bundle.write("test.fnt", fontDescription());
}

void FontFixture::TearDown()
{
    engine2d::purgeFontConfigurations();
    engine2d::CCPoolManager::purgePoolManager();
    engine2d::CCTextureCache::purgeSharedTextureCache();
    engine2d::CCFileUtils::purgePlistDataCache();
    EngineGLTest::TearDown();
}

std::string FontFixture::fontDescription(const std::string& lineEnd, int lineHeight)
{
    struct Glyph {
        int id, x, width, advance;
    };
    // The x positions pack one row: 'A' at 0 to 8, 'B' at 8 to 16, and the digits from 16 in steps
    // of 6 up to 46; the zero-wide space shares x 16 with '1'.
    const Glyph glyphs[] = { { 'A', 0, 8, 8 }, { 'B', 8, 8, 8 }, { ' ', 16, 0, 4 }, { '1', 16, 6, 6 },
        { '2', 22, 6, 6 }, { '3', 28, 6, 6 }, { '4', 34, 6, 6 }, { '5', 40, 6, 6 }, { 'W', 0, 64, 64 } };
    std::string text = "info face=\"test\" size=10 bold=0 italic=0 padding=1,2,3,4 spacing=1,1" + lineEnd;
    text += "common lineHeight=" + std::to_string(lineHeight) + " base=8 scaleW=64 scaleH=64 pages=1 packed=0"
        + lineEnd;
    text += "page id=0 file=\"test.png\"" + lineEnd;
    text += "chars count=9" + lineEnd;
    for (const Glyph& g : glyphs) {
        // 'W' is the page's full 64 pixels wide, so it sits on its own row at y 20.
        const int y = g.id == 'W' ? 20 : 0;
        // Zero-width glyphs such as the space also get zero height.
        const int height = g.width ? 10 : 0;
        text += "char id=" + std::to_string(g.id) + " x=" + std::to_string(g.x) + " y=" + std::to_string(y)
            + " width=" + std::to_string(g.width) + " height=" + std::to_string(height)
            + " xoffset=0 yoffset=0 xadvance=" + std::to_string(g.advance) + " page=0 chnl=0" + lineEnd;
    }
    text += "kernings count=1" + lineEnd;
    // The one kerning pair: 65 and 66 are 'A' and 'B', drawn 1 closer.
    text += "kerning first=65 second=66 amount=-1" + lineEnd;
    return text;
}

void FontFixture::writePage(const std::string& name, int size)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4, 255);
    ASSERT_TRUE(engine2d::ImageCodec::encodePng(bundle.path() + "/" + name, size, size, pixels.data()));
}

} // namespace velorin_test
