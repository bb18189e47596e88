// Pictures into files: standalone images and sprite sheets (a texture and its
// frame description), each in the phone ("-hd") and tablet ("-ipadhd")
// high-density forms. Art is drawn at two pixels per point; a tablet factor
// of 2 doubles its points on the tablet (interface art), 1 keeps them
// (textures that animation files measure in points).
#pragma once

#include "assets/bundle/Art.h"
#include "assets/bundle/Output.h"

#include <string>
#include <vector>

namespace assets {

struct Placed {
    int x = 0, y = 0, width = 0, height = 0; // points, top-left origin
};

struct Packing {
    int width = 0, height = 0; // points
    std::vector<Placed> places; // in the order of the pictures
};

// Shelf packing in whole points with a gap between pictures; the first
// picture sits at the origin.
Packing pack(const std::vector<Picture>& pictures, int maxWidth);
// The packed pictures drawn into one canvas at the scale.
std::vector<std::uint8_t> drawPacked(
    const std::vector<Picture>& pictures, const Packing& packing, double scale);

// Whether the picture has a drawing of its own; the run fails on one that
// has none, by its name.
bool drawable(Output& out, const Picture& picture);

// "<stem>-hd.png" and "<stem>-ipadhd.png" (JPEG for a ".jpg" name).
void writeImage(Output& out, const Picture& picture, double tabletFactor = 2);
// The picture under its plain name only, one pixel per point: the images of
// the platform views, which no resolver reads.
void writePlainImage(Output& out, const Picture& picture);
// "<stem>-hd.plist" + "<stem>-hd.png", and the same for "-ipadhd".
void writeSheet(
    Output& out, const std::string& stem, const std::vector<Picture>& pictures, double tabletFactor = 2);

// The device suffixes every image and sheet is written with.
extern const char* const kDeviceSuffixes[2];

std::string withSuffix(const std::string& name, const std::string& suffix);

} // namespace assets
