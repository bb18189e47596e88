// Writes ".sprite" animation files: the images (rectangles of a sprite
// sheet, in points from its top-left), the frames built from positioned
// image parts with optional collision boxes and marker points, and the
// animations as entries of frame index and duration in milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assets {

struct SpriteRect {
    std::int16_t x = 0, y = 0, width = 0, height = 0;
};

struct SpritePoint {
    std::int16_t x = 0, y = 0;
};

struct SpritePart {
    std::int16_t image = 0;
    // Where the part's anchor lies in the frame, y up.
    std::int16_t x = 0, y = 0;
    float anchorX = 0.5f, anchorY = 0.5f;
    float rotation = 0; // clockwise degrees
    std::uint8_t red = 255, green = 255, blue = 255;
    std::uint8_t reserved = 0;
    std::uint8_t opacity = 255;
    float scaleX = 1, scaleY = 1;
    bool flipX = false, flipY = false;
};

struct SpriteCollision {
    SpriteRect bounds;
    // Lower-left corner, frame-local, y up.
    std::vector<SpriteRect> rects;
    std::vector<std::vector<SpritePoint>> polygons;
};

struct SpriteFrame {
    std::vector<SpritePart> parts;
    std::optional<SpriteCollision> collision;
    std::vector<SpritePoint> points;
};

struct SpriteEntry {
    std::int16_t frame = 0;
    std::int32_t duration = 100; // milliseconds
};

struct SpriteAnimation {
    bool loop = true;
    std::vector<SpriteEntry> entries;
};

struct SpriteFile {
    // With the magic the header is "ANIM" and one int32; without it, one int32.
    bool magic = true;
    std::int32_t headerValue = 0;
    std::vector<SpriteRect> images;
    std::vector<SpriteFrame> frames;
    std::vector<SpriteAnimation> animations;
};

std::vector<std::uint8_t> encodeSprite(const SpriteFile& sprite);
bool writeSpriteFile(const std::string& path, const SpriteFile& sprite);

} // namespace assets
