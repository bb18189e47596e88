/*
 * Serialises a SpriteFile into a flat byte stream through ByteWriter: an optional "ANIM" tag and
 * the header value, then the image rectangles, the frames and the animations, with each list
 * preceded by its int32 count. Nothing marks field boundaries, so a reader must consume fields in
 * exactly the sequence that encodeSprite and its helpers emit.
 */
#include "assets/writers/SpriteWriter.h"

#include "assets/writers/ByteWriter.h"

namespace assets {

namespace {

    void rect(ByteWriter& out, const SpriteRect& r)
    {
        out.int16(r.x);
        out.int16(r.y);
        out.int16(r.width);
        out.int16(r.height);
    }

    void point(ByteWriter& out, const SpritePoint& p)
    {
        out.int16(p.x);
        out.int16(p.y);
    }

    // Counts are written as int32, whatever the container's size type.
    std::int32_t count(std::size_t n) { return static_cast<std::int32_t>(n); }

    void part(ByteWriter& out, const SpritePart& p)
    {
        // A part's field order is image, position, anchor, rotation, the colour bytes with the
        // reserved byte after blue, opacity, scale, and then the two flips as 0 or 1 bytes.
        out.int16(p.image);
        out.int16(p.x);
        out.int16(p.y);
        out.float32(p.anchorX);
        out.float32(p.anchorY);
        out.float32(p.rotation);
        out.uint8(p.red);
        out.uint8(p.green);
        out.uint8(p.blue);
        out.uint8(p.reserved);
        out.uint8(p.opacity);
        out.float32(p.scaleX);
        out.float32(p.scaleY);
        out.uint8(p.flipX ? 1 : 0);
        out.uint8(p.flipY ? 1 : 0);
    }

} // namespace

std::vector<std::uint8_t> encodeSprite(const SpriteFile& sprite)
{
    ByteWriter out;
    if (sprite.magic) {
        out.raw("ANIM", 4);
    }
    out.int32(sprite.headerValue);

    out.int32(count(sprite.images.size()));
    for (const SpriteRect& image : sprite.images) {
        rect(out, image);
    }

    out.int32(count(sprite.frames.size()));
    for (const SpriteFrame& frame : sprite.frames) {
        out.int32(count(frame.parts.size()));
        for (const SpritePart& p : frame.parts) {
            part(out, p);
        }
        // A presence byte precedes the optional collision data. When it is 0, nothing of the
        // collision follows and the point count comes next.
        out.uint8(frame.collision ? 1 : 0);
        if (frame.collision) {
            rect(out, frame.collision->bounds);
            out.int32(count(frame.collision->rects.size()));
            for (const SpriteRect& r : frame.collision->rects) {
                rect(out, r);
            }
            out.int32(count(frame.collision->polygons.size()));
            // Each polygon carries its own point count, so polygons may differ in length.
            for (const std::vector<SpritePoint>& polygon : frame.collision->polygons) {
                out.int32(count(polygon.size()));
                for (const SpritePoint& p : polygon) {
                    point(out, p);
                }
            }
        }
        out.int32(count(frame.points.size()));
        for (const SpritePoint& p : frame.points) {
            point(out, p);
        }
    }

    out.int32(count(sprite.animations.size()));
    for (const SpriteAnimation& animation : sprite.animations) {
        out.uint8(animation.loop ? 1 : 0);
        out.int32(count(animation.entries.size()));
        for (const SpriteEntry& entry : animation.entries) {
            out.int16(entry.frame);
            out.int32(entry.duration);
        }
    }
    return out.bytes();
}

bool writeSpriteFile(const std::string& path, const SpriteFile& sprite)
{
    return writeBytes(path, encodeSprite(sprite));
}

} // namespace assets
