// The parsed form of a ".sprite" animation file, read once per sprite name
// and shared through a process-wide cache.
//
// The file (little-endian, no padding): an optional "ANIM" magic with one
// skipped int32 (or one skipped int32 alone); the images as int16 rectangles
// of the sheet; the frames, each made of positioned image parts with optional
// collision data and marker points; the animations, each a loop flag and
// entries of frame index and duration in milliseconds.
//
// Every count, length and index is checked while reading: a file that does
// not hold what it announces is rejected whole with one line on standard
// error, and no data is made for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

class NSDataStream;

class SpriteData : public engine2d::CCObject {
public:
    struct Part {
        std::int16_t image = 0;
        float rotation = 0;
        float scaleX = 1;
        float scaleY = 1;
        bool flipX = false;
        bool flipY = false;
        engine2d::CCPoint position;
        engine2d::CCPoint anchor;
        engine2d::ccColor3B colour { 255, 255, 255 };
        std::uint8_t opacity = 255;
    };
    // Only the rectangles are used by the hit tests; the bounds and the
    // polygons are kept as the file gives them.
    struct Collision {
        std::vector<engine2d::CCRect> rects;
        std::vector<std::vector<engine2d::CCPoint>> polygons;
        engine2d::CCRect bounds;
    };
    struct Frame {
        std::vector<Part> parts;
        std::vector<engine2d::CCPoint> points;
        bool hasCollision = false;
        Collision collision;
    };
    struct Entry {
        std::int16_t frame = 0;
        std::int32_t duration = 0; // milliseconds
    };
    struct Animation {
        bool loop = false;
        std::vector<Entry> entries;
    };

    // The data of a sprite name (the file name without ".sprite"), read on
    // the first request and kept; null (after one line on standard error)
    // when the file is missing or malformed, and null without a word for
    // that name from then on.
    static SpriteData* cachedData(const std::string& name);
    // Forgets every cached sprite and failure; the next request reads the
    // file again.
    static void purgeCache();

    // Parses a whole stream; false for malformed data.
    bool readStream(NSDataStream* stream, std::string& problem);
    // Reads the file at a full path; false (after one line on standard
    // error) when it is missing or malformed.
    bool readFile(const char* path);

    const std::vector<engine2d::CCRect>& images() const { return m_images; }
    const std::vector<Frame>& frames() const { return m_frames; }
    const std::vector<Animation>& animations() const { return m_animations; }

private:
    std::vector<engine2d::CCRect> m_images;
    std::vector<Frame> m_frames;
    std::vector<Animation> m_animations;
};
