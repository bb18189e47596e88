/*
 * Renders pictures into image files, once per entry of kDeviceSuffixes. writeImage and
 * writePlainImage each draw one picture on its own canvas. writeSheet first calls pack to place
 * all pictures on shelves in whole points. Then, for each suffix, it scales those places into
 * frame entries for a property list, and drawPacked draws every picture into one shared texture.
 * Each writer checks drawable and records the picture or sheet with the Output before writing
 * anything, and stops on a missing drawing. The phone form uses two pixels per point; the tablet
 * form uses twice the tablet factor.
 */
#include "assets/bundle/Sheets.h"

#include "assets/writers/PlistWriter.h"
#include "engine2d/platform/ImageCodec.h"

#include <algorithm>
#include <cmath>

namespace assets {

const char* const kDeviceSuffixes[2] = { "-hd", "-ipadhd" };

namespace {

    // Blank points left between neighbours on a shelf and between one shelf and the next.
    constexpr int kGap = 2;

    // Rounds up to whole points and never goes below one: 10.2 points takes 11, and a 0-point
    // picture still gets a 1-point place.
    int pixelsCovering(double points) { return std::max(1, static_cast<int>(std::ceil(points))); }

} // namespace

std::string withSuffix(const std::string& name, const std::string& suffix)
{
    // Only the last dot counts, so "a.b.png" with "-hd" gives "a.b-hd.png"; a name without a dot
    // gets the suffix at its end.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

Packing pack(const std::vector<Picture>& pictures, int maxWidth)
{
    Packing packing;
    packing.places.resize(pictures.size());
    // Tallest first (the first picture stays first), names break ties: the
    // same pictures always land in the same places.
    std::vector<std::size_t> order(pictures.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (order.size() > 1) {
        // The indices are sorted, not the pictures, so places[index] below still lines up with the
        // caller's order.
        std::stable_sort(order.begin() + 1, order.end(), [&](std::size_t a, std::size_t b) {
            if (pixelsCovering(pictures[a].height) != pixelsCovering(pictures[b].height)) {
                return pixelsCovering(pictures[a].height) > pixelsCovering(pictures[b].height);
            }
            return pictures[a].name < pictures[b].name;
        });
    }
    int x = 0, y = 0, shelf = 0;
    for (std::size_t index : order) {
        const int w = pixelsCovering(pictures[index].width), h = pixelsCovering(pictures[index].height);
        // The test x > 0 puts a picture on a new shelf only if the current shelf already holds
        // one, so a picture wider than maxWidth sits alone and overflows. With maxWidth 512, x 400
        // and w 150, the sum 550 opens a new shelf at y + shelf + 2.
        if (x > 0 && x + w > maxWidth) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        packing.places[index] = { x, y, w, h };
        x += w + kGap;
        shelf = std::max(shelf, h);
        // x already counts a trailing gap, so it is taken off: widths 10 and 20 leave x at 34 and
        // give a width of 32.
        packing.width = std::max(packing.width, x - kGap);
    }
    // Only the last shelf's height is added, with no gap below it.
    packing.height = y + shelf;
    return packing;
}

std::vector<std::uint8_t> drawPacked(
    const std::vector<Picture>& pictures, const Packing& packing, double scale)
{
    // The clip keeps each drawing inside its own place, and the translate gives it a top-left
    // origin; save and restore undo both before the next picture.
    Canvas canvas(static_cast<int>(packing.width * scale), static_cast<int>(packing.height * scale), scale);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Placed& place = packing.places[i];
        cairo_save(canvas.cr());
        cairo_rectangle(canvas.cr(), place.x, place.y, place.width, place.height);
        cairo_clip(canvas.cr());
        cairo_translate(canvas.cr(), place.x, place.y);
        // The drawing gets its exact point size, not the rounded place, so the slack up to the
        // next whole point stays empty.
        pictures[i].draw(canvas.cr(), pictures[i].width, pictures[i].height);
        cairo_restore(canvas.cr());
    }
    return canvas.png();
}

bool drawable(Output& out, const Picture& picture)
{
    if (!picture.draw) {
        out.fail("no drawing for \"" + picture.name + "\"");
        return false;
    }
    return true;
}

void writeImage(Output& out, const Picture& picture, double tabletFactor)
{
    if (!drawable(out, picture)) {
        return;
    }
    out.keepImage(picture);
    // Matches only a lowercase ".jpg" with at least one character before it; ".JPG" or ".jpeg" is
    // written as PNG.
    const bool jpeg
        = picture.name.size() > 4 && picture.name.compare(picture.name.size() - 4, 4, ".jpg") == 0;
    for (const char* suffix : kDeviceSuffixes) {
        const bool phone = suffix == kDeviceSuffixes[0];
        // A picture with its own tablet width is drawn at that size and two pixels per point, and
        // the factor is ignored. Otherwise the phone size is scaled: 100 points at factor 2 gives
        // lround(400) pixels.
        const bool ownTabletSize = !phone && picture.tabletWidth > 0;
        const double scale = phone || ownTabletSize ? 2 : 2 * tabletFactor;
        const double width = ownTabletSize ? picture.tabletWidth : picture.width;
        const double height = ownTabletSize ? picture.tabletHeight : picture.height;
        Canvas canvas(
            static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)), scale);
        picture.draw(canvas.cr(), width, height);
        if (jpeg) {
            out.writeWith(withSuffix(picture.name, suffix), [&canvas](const std::string& path) {
                // Output supplies the path; the encoder writes the canvas pixels there at quality
                // 90.
                return engine2d::ImageCodec::encodeJpeg(
                    path, canvas.pixelWidth(), canvas.pixelHeight(), canvas.rgba().data(), 90);
            });
        } else {
            out.write(withSuffix(picture.name, suffix), canvas.png());
        }
    }
}

void writePlainImage(Output& out, const Picture& picture)
{
    if (!drawable(out, picture)) {
        return;
    }
    out.keepImage(picture);
    Canvas canvas(
        static_cast<int>(std::lround(picture.width)), static_cast<int>(std::lround(picture.height)), 1);
    picture.draw(canvas.cr(), picture.width, picture.height);
    out.write(picture.name, canvas.png());
}

void writeSheet(
    Output& out, const std::string& stem, const std::vector<Picture>& pictures, double tabletFactor)
{
    // Every picture is checked before keepSheet, so a sheet with a missing drawing is neither
    // recorded nor partly written.
    for (const Picture& picture : pictures) {
        if (!drawable(out, picture)) {
            return;
        }
    }
    out.keepSheet(stem, pictures);
    // One packing in points serves both suffixes, so the tablet frames are the phone frames
    // multiplied by the larger scale.
    const Packing packing = pack(pictures, 512);
    for (const char* suffix : kDeviceSuffixes) {
        const double scale = suffix == kDeviceSuffixes[0] ? 2 : 2 * tabletFactor;
        const std::string texture = stem + suffix + ".png";
        PlistDictionary frames;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const Placed& p = packing.places[i];
            const int x = static_cast<int>(p.x * scale), y = static_cast<int>(p.y * scale);
            const int w = static_cast<int>(p.width * scale), h = static_cast<int>(p.height * scale);
            // Frames are untrimmed: zero offset, a source rectangle covering the whole frame, and
            // a source size equal to the frame size.
            frames.emplace_back(pictures[i].name,
                PlistDictionary {
                    { "frame", rectText(x, y, w, h) },
                    { "offset", pointText(0, 0) },
                    { "rotated", false },
                    { "sourceColorRect", rectText(0, 0, w, h) },
                    { "sourceSize", pointText(w, h) },
                });
        }
        const int width = static_cast<int>(packing.width * scale),
                  height = static_cast<int>(packing.height * scale);
        PlistDictionary metadata {
            { "format", 2 },
            { "size", pointText(width, height) },
            { "textureFileName", texture },
        };
        out.write(stem + suffix + ".plist",
            plistXml(PlistDictionary { { "frames", frames }, { "metadata", metadata } }));
        // The texture name in metadata and the written PNG come from the same stem and suffix, so
        // the two files refer to each other.
        out.write(texture, drawPacked(pictures, packing, scale));
    }
}

} // namespace assets
