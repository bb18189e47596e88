// A current OpenGL ES 2.0 context on an offscreen surface, for tests that draw.
//
//     velorin_test::HeadlessGL gl(480, 320);        // 480x320 points at scale 1
//     ASSERT_TRUE(gl.ok());
//     ... draw ...
//     EXPECT_EQ(gl.pixel(10, 10), velorin_test::Rgba(255, 0, 0, 255));
//
// The surface is the shared GLSurface while the fixture lives, so the
// engine's GL view reports its size and presents through it. SDL's
// "offscreen" video driver is chosen when no driver has been named.
#pragma once

#include "engine2d/platform/GLSurface.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velorin_test {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    Rgba() = default;
    Rgba(int r, int g, int b, int a)
        : r(static_cast<std::uint8_t>(r))
        , g(static_cast<std::uint8_t>(g))
        , b(static_cast<std::uint8_t>(b))
        , a(static_cast<std::uint8_t>(a))
    {
    }
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& colour);

// True when every channel differs by at most `tolerance`.
bool near(const Rgba& a, const Rgba& b, int tolerance);

class HeadlessGL {
public:
    // A surface of width x height points at the given content scale (its
    // framebuffer has points x scale pixels), RGBA8 with a 16-bit depth buffer.
    HeadlessGL(int width, int height, float contentScale = 1.0f);
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    // False when no context could be made (the reason went to stderr).
    bool ok() const { return m_surface != nullptr; }
    engine2d::GLSurface& surface() { return *m_surface; }

    int pixelWidth() const;
    int pixelHeight() const;

    // The whole framebuffer: RGBA, rows from the top down, alpha 255.
    std::vector<unsigned char> readPixels() const;
    // One pixel; x, y in framebuffer pixels with the origin at the bottom
    // left, as GL draws. Alpha is 255.
    Rgba pixel(int x, int y) const;

    // Writes the framebuffer as a PNG, to look at what a failing test drew.
    bool savePng(const std::string& path) const;

private:
    std::unique_ptr<engine2d::GLSurface> m_surface;
};

} // namespace velorin_test
