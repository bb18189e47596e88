// The platform's image decoder and encoders: PNG through libpng, JPEG through
// libjpeg-turbo.
//
// Decoding takes file bytes, recognises the format by its signature and gives
// 8-bit RGBA pixels, rows from the top down, colours not premultiplied. A
// picture without alpha gets 255 in every fourth byte. Encoders take RGBA
// pixels in the same layout and write the file atomically (a temporary file in
// the same folder, then a rename), so a failed save never leaves half a file.
// Every failure prints one line on standard error and returns false.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine2d::ImageCodec {

struct Picture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false; // the source carries an alpha channel (or a transparency chunk)
    std::vector<unsigned char> rgba;
};

// Larger pictures are refused as hostile or damaged files, by the size their
// header declares, before anything of that size is allocated: no side above
// kMaxSide pixels, and no more than kMaxPixels in all (64 MiB decoded, eight
// times a retina tablet screen). Pictures fetched from servers come through
// here too.
constexpr int kMaxSide = 16384;
constexpr unsigned long kMaxPixels = 4096ul * 4096ul;

// PNG or JPEG bytes, chosen by content. `out` is left untouched on failure.
bool decode(const unsigned char* bytes, size_t length, Picture& out);
bool decodePng(const unsigned char* bytes, size_t length, Picture& out);
bool decodeJpeg(const unsigned char* bytes, size_t length, Picture& out);

bool isPng(const unsigned char* bytes, size_t length);
bool isJpeg(const unsigned char* bytes, size_t length);

// Writes a PNG with alpha, or RGB only (alpha dropped) when keepAlpha is false.
bool encodePng(
    const std::string& path, int width, int height, const unsigned char* rgbaPixels, bool keepAlpha = true);

// Writes a JPEG of the colour channels (alpha dropped); quality 1 to 100.
bool encodeJpeg(
    const std::string& path, int width, int height, const unsigned char* rgbaPixels, int quality = 100);

} // namespace engine2d::ImageCodec
