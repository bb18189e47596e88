/*
 * Sets up a 2D projection on the engine's matrix stacks and builds RGBA8888 textures from pixels a
 * test gives; the fill overload expands one colour into a full pixel list for the same builder.
 */
#include "tests/support/DrawSupport.h"

#include "engine2d/support/MatrixStack.h"
#include "engine2d/textures/CCTexture2D.h"

namespace velorin_test {

void setOrthoProjection(int width, int height)
{
    engine2d::Matrix4 ortho;
    engine2d::mat4Orthographic(
        &ortho, 0, static_cast<float>(width), 0, static_cast<float>(height), -1024, 1024);
    // The projection is loaded first and model-view is left current, so later matrix calls from
    // drawing code act on model-view.
    engine2d::matrixStackMode(GL_PROJECTION);
    engine2d::matrixStackLoadIdentity();
    engine2d::matrixStackMultiply(&ortho);
    engine2d::matrixStackMode(GL_MODELVIEW);
    engine2d::matrixStackLoadIdentity();
}

engine2d::CCTexture2D* makeTexture(int width, int height, const std::vector<Rgba>& pixels)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels.size() * 4);
    for (const Rgba& p : pixels) {
        bytes.insert(bytes.end(), { p.r, p.g, p.b, p.a });
    }
    // Pads with zero bytes when fewer than width x height pixels are given and drops any extra
    // ones, so initWithData reads exactly one full image.
    bytes.resize(static_cast<size_t>(width) * height * 4);
    auto* texture = new engine2d::CCTexture2D();
    texture->initWithData(bytes.data(), engine2d::TexturePixelFormat::RGBA8888, width, height,
        engine2d::CCSize(static_cast<float>(width), static_cast<float>(height)));
    return texture;
}

engine2d::CCTexture2D* makeTexture(int width, int height, const Rgba& fill)
{
    return makeTexture(width, height, std::vector<Rgba>(static_cast<size_t>(width) * height, fill));
}

} // namespace velorin_test
