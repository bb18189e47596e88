/*
 * Reads .sprite files into SpriteData objects and keeps them in a process-wide dictionary keyed by
 * name. cachedData first looks in the dictionary, then in the set of names that already failed,
 * and only then reads the file through readFile, which opens an NSDataStream and hands it to
 * readStream. readStream reads the images, the frames and the animations in that order; each count
 * is checked against the bytes still left, each part's image and each entry's frame is checked
 * against what was read before, and any failure empties all three lists. The small item readers
 * ignore single read results, and the stream's failed flag is checked after each group.
 */
#include "framework/sprites/SpriteData.h"

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "framework/sprites/NSDataStream.h"

#include <set>

using namespace engine2d;

namespace {

// The bytes an item occupies at least, by which an announced count is
// checked against what the file still holds.
constexpr std::size_t kImageBytes = 8;
// A 2-byte image, x and y, three 4-byte floats, three colour bytes, one skipped byte and the
// opacity, two scale floats and two flip bytes: 6 + 12 + 5 + 8 + 2 = 33.
constexpr std::size_t kPartBytes = 33;
// A frame with no parts, no collision and no points still holds its part count, collision flag and
// point count.
constexpr std::size_t kFrameBytes = 4 + 1 + 4;
constexpr std::size_t kRectBytes = 8;
// A polygon holds at least its point count.
constexpr std::size_t kPolygonBytes = 4;
constexpr std::size_t kPointBytes = 4;
constexpr std::size_t kAnimationBytes = 1 + 4;
constexpr std::size_t kEntryBytes = 2 + 4;

// Made on first use by cachedData and dropped by purgeCache.
CCDictionary*& cache()
{
    static CCDictionary* dictionary = nullptr;
    return dictionary;
}

// The names whose file failed to load: every actor of such a name asks
// again, and the file is neither read nor reported again until the purge.
std::set<std::string>& failedNames()
{
    static std::set<std::string> names;
    return names;
}

// Reads a count and checks that the rest of the file can hold that many
// items of at least itemBytes each.
bool readCount(NSDataStream* stream, std::size_t itemBytes, std::size_t& count)
{
    std::int32_t value = 0;
    if (!stream->readInt32(value) || value < 0) {
        return false;
    }
    // Division keeps the test free of overflow: with 100 bytes left and 8-byte items, at most 12
    // are allowed, so a count of 13 is rejected. A failed stream reports nothing left, so there
    // only a count of zero passes.
    if (static_cast<std::size_t>(value) > stream->remaining() / itemBytes) {
        return false;
    }
    count = static_cast<std::size_t>(value);
    return true;
}

CCRect readRect(NSDataStream* stream)
{
    std::int16_t x = 0, y = 0, width = 0, height = 0;
    // Results are not checked here; a short read leaves zero in the field and the stream failed,
    // which the caller checks.
    stream->readInt16(x);
    stream->readInt16(y);
    stream->readInt16(width);
    stream->readInt16(height);
    return CCRect(x, y, width, height);
}

CCPoint readPoint(NSDataStream* stream)
{
    std::int16_t x = 0, y = 0;
    stream->readInt16(x);
    stream->readInt16(y);
    return CCPoint(x, y);
}

SpriteData::Part readPart(NSDataStream* stream)
{
    SpriteData::Part part;
    std::int16_t x = 0, y = 0;
    float anchorX = 0, anchorY = 0;
    std::uint8_t flipX = 0, flipY = 0;
    stream->readInt16(part.image);
    stream->readInt16(x);
    stream->readInt16(y);
    stream->readFloat(anchorX);
    stream->readFloat(anchorY);
    stream->readFloat(part.rotation);
    stream->readUInt8(part.colour.r);
    stream->readUInt8(part.colour.g);
    stream->readUInt8(part.colour.b);
    // One byte between the colour and the opacity is skipped.
    stream->skip(1);
    stream->readUInt8(part.opacity);
    stream->readFloat(part.scaleX);
    stream->readFloat(part.scaleY);
    stream->readUInt8(flipX);
    stream->readUInt8(flipY);
    part.position = CCPoint(x, y);
    part.anchor = CCPoint(anchorX, anchorY);
    part.flipX = flipX != 0;
    part.flipY = flipY != 0;
    return part;
}

} // namespace

SpriteData* SpriteData::cachedData(const std::string& name)
{
    CCDictionary*& dictionary = cache();
    if (!dictionary) {
        dictionary = new CCDictionary();
    }
    if (auto* found = static_cast<SpriteData*>(dictionary->objectForKey(name))) {
        return found;
    }
    // A name that failed once returns null without reading or reporting again.
    if (failedNames().count(name) != 0) {
        return nullptr;
    }
    auto* data = new SpriteData();
    std::string fileName = name + ".sprite";
    if (!data->readFile(CCFileUtils::fullPathFromRelativePath(fileName.c_str()))) {
        data->release();
        failedNames().insert(name);
        return nullptr;
    }
    dictionary->setObject(data, name);
    // Released once inserted, so the cached object's lifetime rests with the dictionary until
    // purgeCache.
    data->release();
    return data;
}

void SpriteData::purgeCache()
{
    if (cache()) {
        // Sprites that retained their data keep it; only the cache's hold goes.
        cache()->release();
    }
    cache() = nullptr;
    failedNames().clear();
}

bool SpriteData::readFile(const char* path)
{
    NSDataStream* stream = NSDataStream::create(path);
    // The default message covers a stream that could not be made; readStream replaces it on a
    // parse failure.
    std::string problem = "the file is missing, unreadable or too large";
    if (stream && readStream(stream, problem)) {
        return true;
    }
    report("sprite animation %s not loaded: %s", path ? path : "(none)", problem.c_str());
    return false;
}

bool SpriteData::readStream(NSDataStream* stream, std::string& problem)
{
    m_images.clear();
    m_frames.clear();
    m_animations.clear();
    // Clearing on failure means a rejected file leaves no partial lists behind.
    const auto fail = [&](const char* what) {
        problem = what;
        m_images.clear();
        m_frames.clear();
        m_animations.clear();
        return false;
    };

    unsigned char magic[4];
    // Peeked rather than read, so the header length can be chosen from it: 8 bytes with the magic,
    // 4 without.
    if (!stream->peek(magic)) {
        return fail("the header is cut short");
    }
    stream->skip(magic[0] == 'A' && magic[1] == 'N' && magic[2] == 'I' && magic[3] == 'M' ? 8 : 4);

    std::size_t count = 0;
    if (!readCount(stream, kImageBytes, count)) {
        return fail("bad image count");
    }
    // The reserve is bounded because readCount has tied the count to the bytes left.
    m_images.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_images.push_back(readRect(stream));
    }

    if (!readCount(stream, kFrameBytes, count)) {
        return fail("bad frame count");
    }
    m_frames.resize(count);
    for (Frame& frame : m_frames) {
        std::size_t parts = 0;
        if (!readCount(stream, kPartBytes, parts)) {
            return fail("bad part count");
        }
        frame.parts.reserve(parts);
        for (std::size_t i = 0; i < parts; ++i) {
            frame.parts.push_back(readPart(stream));
            const std::int16_t image = frame.parts.back().image;
            // Checked as each part is read, so QNSprite can index images without further tests.
            if (image < 0 || static_cast<std::size_t>(image) >= m_images.size()) {
                return fail("a part names an image that does not exist");
            }
        }
        std::uint8_t hasCollision = 0;
        if (!stream->readUInt8(hasCollision)) {
            return fail("a frame is cut short");
        }
        frame.hasCollision = hasCollision != 0;
        if (frame.hasCollision) {
            frame.collision.bounds = readRect(stream);
            std::size_t rects = 0;
            // readRect reports nothing, so the flag is checked before the count is trusted.
            if (!stream->ok() || !readCount(stream, kRectBytes, rects)) {
                return fail("bad collision rectangle count");
            }
            for (std::size_t i = 0; i < rects; ++i) {
                frame.collision.rects.push_back(readRect(stream));
            }
            std::size_t polygons = 0;
            if (!stream->ok() || !readCount(stream, kPolygonBytes, polygons)) {
                return fail("bad polygon count");
            }
            frame.collision.polygons.resize(polygons);
            for (std::vector<CCPoint>& polygon : frame.collision.polygons) {
                std::size_t points = 0;
                if (!readCount(stream, kPointBytes, points)) {
                    return fail("bad polygon point count");
                }
                for (std::size_t i = 0; i < points; ++i) {
                    polygon.push_back(readPoint(stream));
                }
            }
        }
        std::size_t points = 0;
        if (!stream->ok() || !readCount(stream, kPointBytes, points)) {
            return fail("bad marker point count");
        }
        for (std::size_t i = 0; i < points; ++i) {
            frame.points.push_back(readPoint(stream));
        }
        // Catches marker points cut short.
        if (!stream->ok()) {
            return fail("a frame is cut short");
        }
    }

    if (!readCount(stream, kAnimationBytes, count)) {
        return fail("bad animation count");
    }
    m_animations.resize(count);
    for (Animation& animation : m_animations) {
        std::uint8_t loop = 0;
        // This read's result is checked through ok() on the next line.
        stream->readUInt8(loop);
        animation.loop = loop != 0;
        std::size_t entries = 0;
        if (!stream->ok() || !readCount(stream, kEntryBytes, entries)) {
            return fail("bad animation entry count");
        }
        animation.entries.resize(entries);
        for (Entry& entry : animation.entries) {
            stream->readInt16(entry.frame);
            stream->readInt32(entry.duration);
            // This check is what lets QNSprite::currentFrame index frames without testing.
            if (entry.frame < 0 || static_cast<std::size_t>(entry.frame) >= m_frames.size()) {
                return fail("an animation names a frame that does not exist");
            }
        }
        if (!stream->ok()) {
            return fail("an animation is cut short");
        }
    }
    return true;
}
