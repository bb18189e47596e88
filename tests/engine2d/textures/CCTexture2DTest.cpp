/*
 * Uploads images, raw pixels and text to CCTexture2D and checks the result by drawing onto a 64 x
 * 64 GL surface and reading pixels back. Pixel (x, y) with small y lies in the lower half, so (10,
 * 50) is top-left and (50, 10) is bottom-right of a 2 x 2 picture. The default alpha pixel format
 * is global, so TearDown puts it back to RGBA8888. An AssertCounter counts engine assertions that
 * the tests expect.
 */
#include "engine2d/textures/CCTexture2D.h"

#include "engine2d/platform/CCConfiguration.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempHome.h"

using namespace engine2d;
using velorin_test::Rgba;

namespace {

class TextureTest : public velorin_test::EngineGLTest {
protected:
    void TearDown() override
    {
        // setDefaultAlphaPixelFormat is static; a test that changes it would otherwise affect
        // every texture made after it.
        CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat::RGBA8888);
        EngineGLTest::TearDown();
    }

    // The texture over the whole 64 x 64 surface with its own program
    // ("ShaderPositionTexture"), the picture's top row at the top, no blending.
    void drawFullScreen(CCTexture2D* texture)
    {
        static const GLfloat positions[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
        // The texture coordinate t is 1 at the bottom vertices and 0 at the top, which puts the
        // image's first row at the top.
        static const GLfloat texCoords[] = { 0, 1, 1, 1, 0, 0, 1, 0 };
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Nearest sampling keeps each of the four texels a flat colour over its quarter instead of
        // blending at the centre.
        texture->setAliasTexParameters();
        CCGLProgram* program = texture->getShaderProgram();
        ASSERT_EQ(program, CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture"));
        program->use();
        program->setUniformForModelViewProjectionMatrix();
        ccGLEnable(0);
        ccGLBindTexture2D(texture->getName());
        ccGLEnableVertexAttribs(AttribFlagPosition | AttribFlagTexCoords);
        glVertexAttribPointer(AttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(AttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // A texture from the bytes of an image file.
    CCTexture2D* textureFromFile(const std::string& path)
    {
        auto bytes = velorin_test::readFile(path);
        CCImage image;
        // Decoding works from the file's bytes, not its name.
        if (!image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()))) {
            return nullptr;
        }
        auto* texture = new CCTexture2D();
        return texture->initWithImage(&image) ? texture : nullptr;
    }

    std::string path(const char* name) const { return home.path() + "/" + name; }

    velorin_test::TempHome home;
    velorin_test::AssertCounter asserts;
};

// 2 x 2: opaque red, half-transparent green / opaque blue, transparent white.
const unsigned char kQuarters[16] = { 255, 0, 0, 255, 0, 200, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0 };

TEST_F(TextureTest, PngWithAlphaDrawsPremultiplied)
{
    ASSERT_TRUE(ImageCodec::encodePng(path("quarters.png"), 2, 2, kQuarters));
    CCTexture2D* texture = textureFromFile(path("quarters.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getPixelFormat(), TexturePixelFormat::RGBA8888);
    EXPECT_EQ(texture->getMaxS(), 1.0f);
    drawFullScreen(texture);
    EXPECT_EQ(gl.pixel(10, 50), Rgba(255, 0, 0, 255));
    // Premultiplied green: 200 * 128 / 255 is about 100.4, so 100 within a tolerance of 1.
    EXPECT_TRUE(near(gl.pixel(50, 50), Rgba(0, 100, 0, 255), 1)) << gl.pixel(50, 50);
    EXPECT_EQ(gl.pixel(10, 10), Rgba(0, 0, 255, 255));
    // A fully transparent white texel premultiplies to black.
    EXPECT_EQ(gl.pixel(50, 10), Rgba(0, 0, 0, 255));
    texture->release();
}

TEST_F(TextureTest, OpaquePngAndJpegDrawTheirOwnColours)
{
    // Passing false writes the picture without alpha, so the half-transparent green becomes full
    // 200 and the transparent white stays white.
    ASSERT_TRUE(ImageCodec::encodePng(path("quarters.png"), 2, 2, kQuarters, false));
    std::vector<unsigned char> flat(16 * 16 * 4, 255);
    for (size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 200;
        flat[i + 1] = 100;
        flat[i + 2] = 50;
    }
    ASSERT_TRUE(ImageCodec::encodeJpeg(path("flat.jpg"), 16, 16, flat.data()));

    CCTexture2D* png = textureFromFile(path("quarters.png"));
    ASSERT_NE(png, nullptr);
    EXPECT_FALSE(png->hasPremultipliedAlpha());
    drawFullScreen(png);
    EXPECT_EQ(gl.pixel(50, 50), Rgba(0, 200, 0, 255));
    EXPECT_EQ(gl.pixel(50, 10), Rgba(255, 255, 255, 255));
    png->release();

    CCTexture2D* jpeg = textureFromFile(path("flat.jpg"));
    ASSERT_NE(jpeg, nullptr);
    drawFullScreen(jpeg);
    // JPEG is lossy, so a tolerance of 3 is allowed even on a flat colour.
    EXPECT_TRUE(near(gl.pixel(32, 32), Rgba(200, 100, 50, 255), 3)) << gl.pixel(32, 32);
    jpeg->release();
}

TEST_F(TextureTest, DefaultAlphaFormatPacksSixteenBitPixels)
{
    // (255, 128, 0, 255) as each format, and as GL gives it back.
    struct Case {
        TexturePixelFormat format;
        Rgba drawn;
    };
    const Case cases[] = {
        { TexturePixelFormat::RGBA8888, Rgba(255, 128, 0, 255) },
        { TexturePixelFormat::RGB888, Rgba(255, 128, 0, 255) },
        { TexturePixelFormat::RGBA4444, Rgba(255, 136, 0, 255) }, // 0xF80F
        { TexturePixelFormat::RGB5A1, Rgba(255, 132, 0, 255) }, // 0xFC01
        { TexturePixelFormat::RGB565, Rgba(255, 130, 0, 255) }, // 0xFC00
        { TexturePixelFormat::A8, Rgba(0, 0, 0, 255) },
    };
    const unsigned char orange[4] = { 255, 128, 0, 255 };
    CCImage image;
    ASSERT_TRUE(image.initWithRawData(orange, 1, 1, 8));
    for (const Case& c : cases) {
        CCTexture2D::setDefaultAlphaPixelFormat(c.format);
        auto* texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithImage(&image));
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        drawFullScreen(texture);
        EXPECT_TRUE(near(gl.pixel(32, 32), c.drawn, 1)) << int(c.format) << ": " << gl.pixel(32, 32);
        texture->release();
    }
}

TEST_F(TextureTest, ImagesUpToTheGLLimitAreAccepted)
{
    int limit = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    ASSERT_GT(limit, 0);
    // The upper bound keeps limit + 1 within the int width CCImage takes.
    ASSERT_LT(limit, 32767);
    std::vector<unsigned char> row((limit + 1) * 4, 255);
    CCImage atLimit, beyond;
    ASSERT_TRUE(atLimit.initWithRawData(row.data(), limit, 1, 8));
    ASSERT_TRUE(beyond.initWithRawData(row.data(), limit + 1, 1, 8));

    auto* accepted = new CCTexture2D();
    // The second argument is the resolution type, and it must come back unchanged from
    // getResolutionType.
    ASSERT_TRUE(accepted->initWithImage(&atLimit, 7));
    EXPECT_EQ(accepted->getPixelsWide(), unsigned(limit));
    EXPECT_EQ(accepted->getResolutionType(), 7);
    accepted->release();

    // A refused image or none: the texture releases itself (no leak, no crash).
    EXPECT_FALSE((new CCTexture2D())->initWithImage(&beyond));
    // A null image is refused the same way as an oversized one.
    EXPECT_FALSE((new CCTexture2D())->initWithImage(nullptr));
}

TEST_F(TextureTest, TextTexturesAreWhitePremultipliedAndSizedToTheBox)
{
    auto* texture = new CCTexture2D();
    ASSERT_TRUE(
        texture->initWithString("Velorin", CCSize(100, 40), kCCTextAlignmentCenter, "Helvetica", 20.7f));
    EXPECT_EQ(texture->getPixelsWide(), 100u);
    EXPECT_EQ(texture->getPixelsHigh(), 40u);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    // The content size equals the box here, 100 pixels wide.
    EXPECT_EQ(texture->getContentSizeInPixels().width, 100.0f);
    texture->release();

    auto* empty = new CCTexture2D();
    EXPECT_FALSE(empty->initWithString("", "Helvetica", 12));
    empty->release(); // a failed text texture stays the caller's to release
}

TEST_F(TextureTest, RepeatingNonPowerOfTwoTexturesAreReported)
{
    const unsigned char pixels[3 * 2 * 4] = {};
    auto* odd = new CCTexture2D();
    // A 3 x 2 texture is not a power of two in either direction.
    odd->initWithData(pixels, TexturePixelFormat::RGBA8888, 3, 2, CCSize(3, 2));
    EXPECT_EQ(asserts.count(), 0);
    // Repeating in S on a 3-wide texture raises one assertion.
    odd->setTexParameters({ GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE });
    EXPECT_EQ(asserts.count(), 1);
    odd->release();

    auto* square = new CCTexture2D();
    square->initWithData(pixels, TexturePixelFormat::RGBA8888, 2, 2, CCSize(2, 1));
    // Content 2 x 1 on a 2 x 2 texture uses half its height: 1 / 2 = 0.5.
    EXPECT_EQ(square->getMaxT(), 0.5f);
    square->setTexParameters({ GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT });
    EXPECT_EQ(asserts.count(), 1) << "a power-of-two texture may repeat";
    // The wrap mode is read back from GL itself, so the texture must be bound first.
    ccGLBindTexture2D(square->getName());
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    square->release();
}

} // namespace
