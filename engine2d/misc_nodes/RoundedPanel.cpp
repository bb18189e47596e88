/*
 * Rasterises a rounded rectangle on the CPU into an RGBA buffer at the director's pixel density,
 * then wraps it in a texture and a sprite. For each pixel, insideDistance gives its signed
 * distance from the edge; that distance sets the pixel's alpha coverage, and mix uses it to blend
 * outline and fill.
 */
#include "engine2d/misc_nodes/RoundedPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine2d/CCDirector.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"

using namespace engine2d;

namespace RoundedPanel {

namespace {

// How far inside the rounded rectangle the pixel centre lies (negative
// outside), in pixels.
float insideDistance(float x, float y, float width, float height, float radius)
{
    // The pixel centre is clamped into the rectangle shrunk by the radius; clamp needs the radius
    // to be at most half of each side, which create ensures. Example: 20 x 20, radius 5, centre
    // (0.5, 0.5) clamps to (5, 5), about 6.36 away, giving -1.36.
    const float cx = std::clamp(x, radius, width - radius);
    const float cy = std::clamp(y, radius, height - radius);
    const float dx = x - cx;
    const float dy = y - cy;
    if (dx != 0.0f || dy != 0.0f) {
        return radius - std::sqrt(dx * dx + dy * dy);
    }
    // Inside the shrunk rectangle the distance is to the nearest straight edge.
    return std::min({ x, y, width - x, height - y });
}

unsigned char mix(unsigned char a, unsigned char b, float t)
{
    // Example: mix(0, 255, 0.5) is lround(127.5), which is 128.
    return static_cast<unsigned char>(std::lround(a + (b - a) * std::clamp(t, 0.0f, 1.0f)));
}

} // namespace

CCSprite* create(float width, float height, float radius, const ccColor4B& fill, const ccColor4B& outline,
    float outlineWidth)
{
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const int pixelsWide = static_cast<int>(std::lround(width * scale));
    const int pixelsHigh = static_cast<int>(std::lround(height * scale));
    // Sizes that round to no pixels, such as 0.3 points at scale 1, are refused here.
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        report("a rounded panel of %.0f x %.0f points cannot be drawn", width, height);
        return nullptr;
    }
    // The radius is capped at half the shorter side, so a large radius gives a pill or a circle.
    const float r = std::min({ radius * scale, pixelsWide / 2.0f, pixelsHigh / 2.0f });
    const float border = outlineWidth * scale;
    std::vector<unsigned char> pixels(static_cast<size_t>(pixelsWide) * pixelsHigh * 4);
    for (int y = 0; y < pixelsHigh; ++y) {
        for (int x = 0; x < pixelsWide; ++x) {
            const float d = insideDistance(x + 0.5f, y + 0.5f, static_cast<float>(pixelsWide),
                static_cast<float>(pixelsHigh), r);
            // One pixel of smoothing at the outer edge and between outline
            // and fill.
            const float coverage = std::clamp(d + 0.5f, 0.0f, 1.0f);
            // With a 2-pixel outline, a pixel 1 pixel inside is all outline, one 2 pixels inside
            // is half of each, and one 3 or more inside is all fill; a width of 0 or less makes
            // every pixel fill.
            const float fillShare = border > 0.0f ? std::clamp(d - border + 0.5f, 0.0f, 1.0f) : 1.0f;
            unsigned char* p = &pixels[(static_cast<size_t>(y) * pixelsWide + x) * 4];
            p[0] = mix(outline.r, fill.r, fillShare);
            p[1] = mix(outline.g, fill.g, fillShare);
            p[2] = mix(outline.b, fill.b, fillShare);
            // Coverage scales only alpha; the colour channels stay at full strength.
            p[3] = static_cast<unsigned char>(std::lround(mix(outline.a, fill.a, fillShare) * coverage));
        }
    }
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), TexturePixelFormat::RGBA8888, static_cast<unsigned>(pixelsWide),
        static_cast<unsigned>(pixelsHigh), CCSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)));
    CCSprite* sprite = CCSprite::spriteWithTexture(texture);
    texture->release();
    return sprite;
}

} // namespace RoundedPanel
