/*
 * Fills a bitmap held in a byte vector in three ways: by decoding picture bytes, by copying raw
 * RGBA, or by drawing text through a platform font into a zeroed buffer. It saves the bitmap as
 * PNG or JPEG. Every fill path ends in adopt, which moves the pixels in and sets size and flags
 * together, so a failed fill leaves the previous image untouched. Decoded pictures with alpha are
 * premultiplied on load, and saveToPng reverses that on a copy before writing.
 */
#include "engine2d/platform/CCImage.h"

#include "engine2d/platform/FontRenderer.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/Report.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace engine2d {

namespace {

    // Sizes are kept in 16 bits.
    constexpr int kMaxImageSide = std::numeric_limits<short>::max();

    // Zeroed pixels of width x height, or false when they cannot be allocated.
    bool newPixels(std::vector<unsigned char>& pixels, int width, int height)
    {
        try {
            // The size is computed in size_t, so 32767 x 32767 x 4 does not overflow int. Zero
            // fill leaves text images transparent wherever nothing is drawn.
            pixels.assign(size_t(width) * height * 4, 0);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    TextAlignment alignmentOf(int code)
    {
        // Only the low nibble counts: kAlignRight 0x32 gives 2 and maps to Right; 0x31, 0 or 0x35
        // all map to Left.
        switch (code & 0x0F) {
        case 2:
            return TextAlignment::Right;
        case 3:
            return TextAlignment::Center;
        default:
            return TextAlignment::Left;
        }
    }

    // The text's size: each "\n"-separated line measured on its own within the
    // limits, the widest line's width and the sum of the lines' heights.
    TextSize measureText(const FontRenderer& font, std::string_view text, int width, int height)
    {
        TextSize total;
        size_t start = 0;
        while (true) {
            size_t end = text.find('\n', start);
            // A trailing "\n" measures one more, empty, line and adds its height. For "ab\ncd"
            // there are two measurements, and the larger width and the summed height are kept.
            TextSize line
                = font.measure(text.substr(start, end == std::string_view::npos ? end : end - start),
                    width > 0 ? width : 0, height > 0 ? height : 0);
            total.width = std::max(total.width, line.width);
            total.height += line.height;
            if (end == std::string_view::npos) {
                return total;
            }
            start = end + 1;
        }
    }

} // namespace

CCImage::CCImage() = default;

CCImage::~CCImage() = default;

void CCImage::adopt(
    std::vector<unsigned char>&& pixels, int width, int height, int bitsPerComponent, bool premultiplied)
{
    m_data = std::move(pixels);
    m_width = static_cast<short>(width);
    m_height = static_cast<short>(height);
    m_bitsPerComponent = bitsPerComponent;
    // Every fill is marked as having alpha, even raw copies; only the premultiplied flag differs
    // between callers.
    m_hasAlpha = true;
    m_preMulti = premultiplied;
}

bool CCImage::initWithImageData(
    const void* data, int length, EImageFormat format, int width, int height, int bitsPerComponent)
{
    if (!data || length < 1) {
        return false;
    }
    if (format == kFmtRawData) {
        // The pixels must all be there before they are copied.
        if (width <= 0 || height <= 0 || size_t(length) < size_t(width) * height * 4) {
            return false;
        }
        return initWithRawData(data, width, height, bitsPerComponent);
    }

    // The decoded pixels become the image's own: no second buffer of the
    // picture's size is ever made.
    ImageCodec::Picture picture;
    if (!ImageCodec::decode(static_cast<const unsigned char*>(data), size_t(length), picture)) {
        return false;
    }
    if (picture.hasAlpha) {
        size_t count = size_t(picture.width) * picture.height;
        for (size_t i = 0; i < count; ++i) {
            unsigned char* pixel = picture.rgba.data() + i * 4;
            unsigned alpha = pixel[3];
            for (int c = 0; c < 3; ++c) {
                // Rounds to the nearest value: colour 200 with alpha 128 gives (25600 + 127) / 255
                // = 100.
                pixel[c] = static_cast<unsigned char>((pixel[c] * alpha + 127) / 255);
            }
        }
    }
    adopt(std::move(picture.rgba), picture.width, picture.height, 8, picture.hasAlpha);
    return true;
}

bool CCImage::initWithRawData(const void* data, int width, int height, int bitsPerComponent)
{
    if (!data || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    std::vector<unsigned char> pixels;
    if (!newPixels(pixels, width, height)) {
        return false;
    }
    // Copies exactly width x height x 4 bytes from data, so a direct caller must supply at least
    // that many.
    std::memcpy(pixels.data(), data, pixels.size());
    adopt(std::move(pixels), width, height, bitsPerComponent, false);
    return true;
}

bool CCImage::initWithString(
    const char* text, int width, int height, ETextAlign alignment, const char* fontName, int fontSize)
{
    if (!text) {
        return false;
    }
    std::unique_ptr<FontRenderer> font = FontRenderer::create(fontName, fontSize);
    if (!font) {
        return false;
    }

    TextSize textSize = measureText(*font, text, width, height);
    // The text is centred vertically: a box 100 high with text 40 high gives an offset of 30. With
    // height 0 the offset stays 0.
    int offset = textSize.height < height ? (height - textSize.height) / 2 : 0;
    // A width of 0, or one narrower than the text, takes the text's width, so the box is never
    // narrower than the measured text.
    int boxWidth = width > 0 && width > textSize.width ? width : textSize.width;
    int boxHeight = height > 0 && height > textSize.height ? height : textSize.height;
    if (boxWidth <= 0 || boxHeight <= 0 || boxWidth > kMaxImageSide || boxHeight > kMaxImageSide) {
        return false;
    }

    std::vector<unsigned char> pixels;
    if (!newPixels(pixels, boxWidth, boxHeight)) {
        return false;
    }
    font->draw(text, pixels.data(), boxWidth, boxHeight, offset, boxWidth, alignmentOf(alignment));
    adopt(std::move(pixels), boxWidth, boxHeight, 8, true);
    return true;
}

bool CCImage::saveToFile(const char* path, bool toRGB)
{
    // The test looks for ".png" anywhere in the path, so "a.png.jpg" is still saved as PNG. A null
    // path or an empty image falls through to saveToPng, which reports it and fails.
    if (path && !m_data.empty() && std::strstr(path, ".png") == nullptr) {
        return ImageCodec::encodeJpeg(path, m_width, m_height, m_data.data(), 100);
    }
    return saveToPng(path, toRGB);
}

bool CCImage::saveToPng(const char* path, bool toRGB)
{
    if (!path || m_data.empty()) {
        report("image: nothing to save to %s", path ? path : "(no path)");
        return false;
    }
    if (!m_hasAlpha || toRGB) {
        return ImageCodec::encodePng(path, m_width, m_height, m_data.data(), false);
    }

    // The bytes are read as premultiplied, and a PNG keeps straight colours.
    size_t count = size_t(m_width) * m_height;
    // The work is done on a copy, so m_data stays premultiplied for textures made later.
    std::vector<unsigned char> straight(m_data);
    for (size_t i = 0; i < count; ++i) {
        unsigned char* pixel = &straight[i * 4];
        unsigned alpha = pixel[3];
        for (int c = 0; c < 3; ++c) {
            // Reverses premultiplication with rounding and clamps to 255. Colour 100 at alpha 128
            // gives (25500 + 64) / 128 = 199. Fully transparent pixels become black.
            pixel[c] = alpha
                ? static_cast<unsigned char>(std::min(255u, (pixel[c] * 255 + alpha / 2) / alpha))
                : 0;
        }
    }
    return ImageCodec::encodePng(path, m_width, m_height, straight.data(), true);
}

} // namespace engine2d
